#pragma once

#include "SearchDialog.h"
#include "SearchPanel.h"
#include "pgStyle.h"

#include <QStringList>

class QComboBox;
class QRadioButton;

namespace korva::lookup {

// The search dialog that compares a chosen column with the typed text: the column
// list, the operator list and the three case modes, the caller's statement wrapped
// as an inline view between the WHERE and ORDER BY markers, the search that rewrites
// the WHERE section and the title click that rewrites the ORDER BY section.
class ColumnSearchDialog : public SearchDialog {
    Q_OBJECT

public:
    ~ColumnSearchDialog() override;

    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;

    // Sorts by the column's field, ascending, keeping the search condition.
    void DBGrid1TitleClick(int column) override;
    // One grid column per field; a ROWID column hidden where the variant hides it.
    void QueryAfterOpen() override;

    // 1 while the search panel is in use, else 0; kept from one call to the next.
    int tag() const { return m_tag; }

    // The query text of a call: the caller's statement as an inline view, the two
    // markers and, with an orderField, the initial sort.
    static QStringList queryLayout(const QString &sql, const QString &orderField);

protected:
    struct Options {
        SearchButton button;
        QStringList operators;
        bool hidesRowId; // a ROWID column is neither shown nor offered
    };
    ColumnSearchDialog(const Options &options, QWidget *parent);

    // The whole call: opens the layout, prepares the panel, runs the dialog modally and
    // returns column resultField of the confirmed row (null on Cancel or an empty grid).
    QVariant run(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                 const QString &orderField);
    // Rewrites the condition from the panel and opens the query again.
    void search(bool closeOnSingleRow);

private:
    void fillColumnList(int defaultField);
    void applyStyle(pgStyle style, int defaultField, int defaultOperator);

    SearchPanel m_panel;
    bool m_hidesRowId;
    int m_tag = 0;
};

} // namespace korva::lookup
