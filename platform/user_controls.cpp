// The built-in controls: their widgets are made and their state freed here by kind; Edit
// and ScrollBar are ours, the dialog manager's controls (Button, Static, ListBox,
// ComboBox and child dialogs) come from platform/user_ctl_*.cpp.
#include "platform/qt_widgets.h"
#include "platform/user_internal.h"

QWidget *CreateEditWidget(Window *w, QWidget *parentWidget);
QWidget *CreateScrollBarWidget(Window *w, QWidget *parentWidget);
void DestroyEditState(Window *w);
void DestroyScrollBarState(Window *w);

QWidget *CreateControlWidget(Window *w, QWidget *parentWidget) {
  const WindowClass *c = ClassOf(w);
  if (!c) return nullptr;
  switch (c->control) {
  case ControlKind::Edit: return CreateEditWidget(w, parentWidget);
  case ControlKind::ScrollBar: return CreateScrollBarWidget(w, parentWidget);
  case ControlKind::Button:
  case ControlKind::Static:
  case ControlKind::ListBox:
  case ControlKind::ComboBox:
  case ControlKind::Dialog: return CreateDialogControlWidget(w, parentWidget);
  case ControlKind::None:
  default: return nullptr;
  }
}

void DestroyControlState(Window *w) {
  const WindowClass *c = ClassOf(w);
  if (!c) return;
  switch (c->control) {
  case ControlKind::Edit: DestroyEditState(w); break;
  case ControlKind::ScrollBar: DestroyScrollBarState(w); break;
  case ControlKind::Button:
  case ControlKind::Static:
  case ControlKind::ListBox:
  case ControlKind::ComboBox:
  case ControlKind::Dialog: DestroyDialogControlState(w); break;
  case ControlKind::None:
  default: break;
  }
}

void NotifyParent(Window *w, WORD code) {
  if (!w || !(w->style & WS_CHILD)) return;
  SendMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELPARAM(w->handle.value, code));
}
