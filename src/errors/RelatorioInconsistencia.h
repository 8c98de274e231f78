#pragma once

namespace korva::report {
class Report;
}

namespace korva {

// The printed list of accounting inconsistencies: the company and the period in the
// page header, one line per inconsistency with its whole description. Lays the report
// out in the given one (A4 portrait; millimetres from the left margin); the header's
// value labels are "pplbEmpresa" and "pplbPeriodo".
class RelatorioInconsistencia {
public:
    static void monta(korva::report::Report &relatorio);
};

} // namespace korva
