#pragma once

#include "PrintService.h"

#include <functional>

class QDialog;

namespace korva::report {

// Asks for the printer and the pages in the system's print dialog, then prints. The
// dialog is shown by the function given, so the caller decides how modal windows run.
class DialogPrintService : public PrintService {
public:
    using ShowModal = std::function<int(QDialog &dialog)>;

    explicit DialogPrintService(ShowModal showModal);

    bool print(const ReportDocument &document, QWidget *parent) override;

private:
    ShowModal m_showModal;
};

} // namespace korva::report
