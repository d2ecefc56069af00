// Shared by the common dialogs' files: the owner's widget, the modal loop that runs a
// dialog, and the lock that disables the owner meanwhile.
#pragma once

#include "platform/user.h"
#include "platform/user_internal.h"

#include <functional>

class QDialog;
class QWidget;

QWidget *OwnerWidget(HWND owner); // the owner's top-level widget, or null

// Runs dialog (already set up) as a modal loop of ours; true when it was accepted. answer
// runs once the dialog is shown (scripted test answers). A quit met meanwhile cancels the
// dialog and is queued again for the loop below us.
bool RunModal(QDialog *dialog, const std::function<void()> &answer);

// Disables the owner for the dialog's lifetime.
class OwnerLock {
public:
  explicit OwnerLock(HWND owner) : owner_(TopLevelOf(owner)) {
    if (owner_ && IsWindowEnabled(owner_)) {
      EnableWindow(owner_, FALSE);
      locked_ = true;
    }
  }
  ~OwnerLock() {
    if (locked_ && IsWindow(owner_)) {
      EnableWindow(owner_, TRUE);
      SetActiveWindow(owner_);
    }
  }
  OwnerLock(const OwnerLock &) = delete;
  OwnerLock &operator=(const OwnerLock &) = delete;

private:
  HWND owner_;
  bool locked_ = false;
};
