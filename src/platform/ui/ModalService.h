#pragma once

class QDialog;

namespace korva::ui {

// The one function through which every modal window is shown, so that tests can
// decide what happens while a window is up instead of blocking in its loop.
class ModalService {
public:
    virtual ~ModalService() = default;
    // Shows the dialog modally and returns its result (QDialog::Accepted, Rejected or
    // the code given to done()).
    virtual int exec(QDialog &dialog) = 0;
};

} // namespace korva::ui
