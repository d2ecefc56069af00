// Private records of the dialog manager and of the controls it builds from templates
// ("Button", "Static", "ListBox", "ComboBox"). Each such window keeps its state in
// Window::control as a DialogControl; the dialog windows themselves keep a DialogState
// there. Only platform/ includes this header.
#pragma once

#include "platform/user_internal.h"

#include <QtGui/QFont>

#include <string>

class QWidget;

// The dialog window class (registered on first use) and its extra bytes.
constexpr const char *DIALOG_CLASS_NAME = "Olmar Dialog";

// Private control message: the button acts as if clicked (the dialog manager's Enter,
// arrow and mnemonic handling use it). Numbers from WM_USER + 0x60 are unused by the
// control messages of user.h.
constexpr UINT BM_CLICK_PRIVATE = WM_USER + 0x60;

// The base of every record kept in Window::control by this part of the layer.
struct DialogControl {
  explicit DialogControl(ControlKind k) : kind(k) {}
  virtual ~DialogControl() = default;
  DialogControl(const DialogControl &) = delete;
  DialogControl &operator=(const DialogControl &) = delete;
  ControlKind kind; // what it is
};

// A dialog window.
struct DialogState : DialogControl {
  DialogState() : DialogControl(ControlKind::Dialog) {}
  HFONT font;                 // the template's font (shared, never deleted)
  int baseX = 4;              // horizontal base unit: average character width in pixels
  int baseY = 8;              // vertical base unit: character height in pixels
  WORD defId = 0;             // DM_SETDEFID's id (valid when hasDefId)
  bool hasDefId = false;      // a default id is set
  bool modal = false;         // run by DialogBox
  bool ownerDisabled = false; // DialogBox disabled the owner (and enables it again)
  bool ended = false;         // EndDialog was called
  int result = 0;             // its result
  HWND lastFocus;             // the control that had the focus when the dialog was deactivated
};

// The dialog record of hwnd, or null when it is no dialog of ours.
DialogState *DialogStateOf(HWND hwnd);

// Registers the dialog class once.
void EnsureDialogClass();

// The Qt font of a GDI font handle (the application font for 0 or a bad handle).
QFont QtFontOf(HFONT font);

// The text with its 1252 bytes as Qt text; "&" mnemonics are left in place.
QString ControlText(const Window *w);

// The direct child of dialog that holds hwnd (hwnd itself when it is one), or 0.
HWND DirectChildOf(HWND dialog, HWND hwnd);

// The mnemonic character of a text ("&Find" gives 'f', lower-cased in 1252), 0 for none.
int MnemonicOf(const std::string &text);

// Button helpers used by the dialog manager.
DWORD ButtonKind(const Window *w); // BS_ kind of a "Button" window, or 0xFFFF for other classes
bool IsRadioKind(DWORD kind);      // BS_RADIOBUTTON or BS_AUTORADIOBUTTON
bool IsPushKind(DWORD kind);       // BS_PUSHBUTTON or BS_DEFPUSHBUTTON

// Creation of the widgets of the controls (platform/user_ctl_*.cpp).
QWidget *CreateButtonWidget(Window *w, QWidget *parent);
QWidget *CreateStaticWidget(Window *w, QWidget *parent);
QWidget *CreateListBoxWidget(Window *w, QWidget *parent);
QWidget *CreateComboBoxWidget(Window *w, QWidget *parent);

// What control hwnd wants of the dialog keys (WM_GETDLGCODE with msg); an edit that does
// not answer is taken to want characters and arrows and to understand EM_SETSEL.
LRESULT DialogCodeOf(HWND hwnd, MSG *msg);

// Gives the focus to a dialog control; an edit's whole text is selected.
void FocusDialogControl(HWND hwnd);
