#pragma once

#include "ReportDocument.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <memory>

namespace korva::report {

class PrintService;
class Report;

// The on-screen viewer of a report: it produces the attached report and shows one
// page at a time on a surround, at page width, as a whole page or at a percentage of
// its real size. Going to another page keeps the scroll position; the caller decides
// where a new page is shown from. Printing goes through the viewer's print service.
class PageViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit PageViewer(QWidget *parent = nullptr);
    ~PageViewer() override;

    Report *report() const { return m_report; }
    void setReport(Report *report); // pages produced before are dropped

    // Lays out the attached report and shows its first page. Throws ReportError when no
    // report is attached; an error of the layout passes on and leaves no pages.
    void produce();
    bool hasPages() const { return m_document.pageCount() > 0; }
    const ReportDocument &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    int absolutePageNo() const { return m_page; } // from 1; 0 while there are no pages

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int page); // held within the pages there are

    QString status() const { return m_status; }

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(int percent); // the setting becomes Percentage
    double pixelsPerMm() const;          // the scale the page is drawn at now
    QRect pageRect() const;              // the current page in viewport coordinates

    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);
    QColor surroundColor() const { return m_surround; }
    void setSurroundColor(const QColor &color);

    PrintService *printService() const { return m_printService.get(); }
    void setPrintService(std::unique_ptr<PrintService> service);
    // Prints the pages, producing them first when there are none. Returns whether
    // anything was printed; throws ReportError without a print service.
    bool print();

signals:
    void pageChanged();
    void statusChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void showPage(int page);
    void setStatus(const QString &text);
    void pageStatus();
    void relayout();
    QSizeF pageSizeMm() const;
    QSize pageSizePixels() const;
    const QImage &pageImage();

    Report *m_report = nullptr;
    ReportDocument m_document;
    int m_page = 0;
    QString m_status;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    int m_deadSpace = 30;
    QColor m_surround = Qt::darkGray;
    std::unique_ptr<PrintService> m_printService;
    QImage m_image; // the current page at the current scale
    int m_imagePage = 0;
    double m_imageScale = 0;
};

} // namespace korva::report
