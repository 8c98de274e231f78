#pragma once

#include <QObject>

class QHeaderView;

namespace korva::sheets {

// Keeps every column of a header at least as wide as its title needs ("Consumo
// Previsto" in the item tree), whatever font the window it ends up in gives it: the
// widths are checked when the header shows and when its font or style changes.
class WholeColumnTitles : public QObject {
    Q_OBJECT

public:
    static void install(QHeaderView &header);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WholeColumnTitles(QHeaderView &header);
    void widen();

    QHeaderView &m_header;
};

} // namespace korva::sheets
