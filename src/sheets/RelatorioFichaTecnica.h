#pragma once

namespace korva::db {
class Query;
}

namespace korva::report {
class Band;
class DataText;
class Group;
class ImageItem;
class Label;
class Report;
} // namespace korva::report

namespace korva::sheets {

// The layout of the technical-sheet report (ppReport1), in millimetres on A4
// portrait: the page header with the company logo and the title, a group per sheet
// that starts on a new page with the sheet's code and description, the sub-reports
// "Produtos" and "Itens" stacked in the sheet's detail band, and the page footer with
// the issue date and the page number. The item lines are laid out by level in the
// list's handlers; these are the bands and items they change. Quantities print as the
// item tree writes them.
struct RelatorioFichaTecnica {
    korva::report::ImageItem *ppImage2 = nullptr; // the company logo
    korva::report::Group *ppGroup1 = nullptr;     // one sheet
    korva::report::Band *ppDetailBand1 = nullptr; // the sheet's products and items
    korva::report::Group *ppGroup2 = nullptr;     // a run of item lines of one level
    korva::report::Band *ppGroupHeaderBand2 = nullptr;
    korva::report::Band *ppDetailBand3 = nullptr; // one item line
    korva::report::ImageItem *ppImage1 = nullptr; // the item's kind
    korva::report::DataText *ppDBDescricao = nullptr;
    korva::report::Label *ppDBDescricaoCiclo = nullptr; // the description of a cut cycle, marked
    korva::report::DataText *ppDBQuantidade = nullptr;
    korva::report::DataText *ppDBConsumoReal = nullptr;
    korva::report::DataText *ppDBUnd = nullptr;
    korva::report::DataText *ppDBCor = nullptr;
    korva::report::Band *ppSummaryBandItens = nullptr; // after the items: the tree was cut
    korva::report::Label *ppLabelLimite = nullptr;     // the message the screen shows for it

    // Lays the report out over the marked sheets (its main query), the products of
    // the current sheet and its exploded items.
    static RelatorioFichaTecnica monta(korva::report::Report &ppReport1, korva::db::Query &Q_RelatorioProdutos,
                                       korva::db::Query &Q_RelatorioItens);
};

} // namespace korva::sheets
