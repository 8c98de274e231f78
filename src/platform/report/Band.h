#pragma once

#include "BandKind.h"
#include "ReportItem.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace korva::db {
class Query;
}

namespace korva::report {

class SubReport;

// A horizontal strip of a report with a height in mm and the items printed in it.
// The band grows when a stretched item needs more room. Sub-reports of a body band
// (title, group header/footer, detail, summary) print below its items, one after the
// other; page headers and footers take none.
class Band {
public:
    // Runs before every printing of the band with the band's data at its current row
    // (nullptr when the band has none). It may move, resize or hide items, change
    // fonts, or hide the band itself for this printing (setVisible(false)).
    using BeforePrint = std::function<void(Band &band, const db::Query *data)>;

    Band(BandKind kind, const QString &name);
    ~Band();
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    QColor background() const { return m_background; } // invalid: transparent
    void setBackground(const QColor &color) { m_background = color; }
    // Lines along the band's edges (thickness in points), whatever its width.
    Qt::Edges frame() const { return m_frame; }
    void setFrame(Qt::Edges edges) { m_frame = edges; }
    double frameWidth() const { return m_frameWidth; }
    void setFrameWidth(double points) { m_frameWidth = points; }

    // Page header and footer: whether they print on the first and on the last page.
    bool printOnFirstPage() const { return m_printOnFirstPage; }
    void setPrintOnFirstPage(bool on) { m_printOnFirstPage = on; }
    bool printOnLastPage() const { return m_printOnLastPage; }
    void setPrintOnLastPage(bool on) { m_printOnLastPage = on; }

    template <typename T, typename... Args>
    T &add(Args &&...args)
    {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T &added = *item;
        m_items.push_back(std::move(item));
        return added;
    }
    const std::vector<std::unique_ptr<ReportItem>> &items() const { return m_items; }
    ReportItem *item(const QString &name) const; // the first of that name
    template <typename T>
    T *itemAs(const QString &name) const { return dynamic_cast<T *>(item(name)); }
    bool removeItem(const ReportItem *item);

    SubReport &addSubReport(db::Query *query, const QString &name);
    const std::vector<std::unique_ptr<SubReport>> &subReports() const { return m_subReports; }

    const BeforePrint &beforePrint() const { return m_beforePrint; }
    void setBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }

    // No height, no items, no sub-reports: the band is never printed.
    bool isEmpty() const;

private:
    BandKind m_kind;
    QString m_name;
    double m_height = 0;
    bool m_visible = true;
    QColor m_background;
    Qt::Edges m_frame;
    double m_frameWidth = 0.75;
    bool m_printOnFirstPage = true;
    bool m_printOnLastPage = true;
    std::vector<std::unique_ptr<ReportItem>> m_items;
    std::vector<std::unique_ptr<SubReport>> m_subReports;
    BeforePrint m_beforePrint;
};

} // namespace korva::report
