/*
 * Shows one page of a produced document, scaled and scrolled inside the viewport. produce fills
 * m_document, and all navigation ends in showPage, which holds the number in range and announces
 * the change. Whatever affects size goes through relayout, which resets the scroll ranges and asks
 * for a repaint. Painting then works out the page's place from the scroll bars and takes its
 * picture from a cached image. m_page counts from 1 and is 0 until a page is shown.
 */
#include "PageViewer.h"

#include "PagePainter.h"
#include "PrintService.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportLayout.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace korva::report {

namespace {

constexpr int scrollStep = 20; // pixels per arrow click
constexpr double smallestScale = 0.05;

} // namespace

PageViewer::PageViewer(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(scrollStep);
    verticalScrollBar()->setSingleStep(scrollStep);
    relayout();
}

// Defined here because the header only declares PrintService, and unique_ptr needs the full type
// to delete it.
PageViewer::~PageViewer() = default;

void PageViewer::setReport(Report *report)
{
    // The viewer does not own the report, so it must stay alive while attached.
    m_report = report;
    m_document = ReportDocument();
    m_image = QImage();
    m_page = 0;
    setStatus(QString());
    relayout();
}

void PageViewer::produce()
{
    if (!m_report)
        throw ReportError(QStringLiteral("the viewer has no report to produce"));
    m_document = ReportDocument();
    m_image = QImage();
    // Without this reset, producing again from page 1 would make showPage(1) look like no change,
    // and it would return without setting the status or emitting pageChanged.
    m_page = 0;
    setStatus(QStringLiteral("Gerando o relatório..."));
    try {
        m_document = ReportLayout::run(*m_report);
    } catch (...) {
        m_document = ReportDocument();
        setStatus(QString());
        relayout();
        throw;
    }
    relayout();
    showPage(1);
}

void PageViewer::firstPage()
{
    showPage(1);
}

void PageViewer::priorPage()
{
    showPage(m_page - 1);
}

void PageViewer::nextPage()
{
    showPage(m_page + 1);
}

void PageViewer::lastPage()
{
    showPage(pageCount());
}

void PageViewer::gotoPage(int page)
{
    showPage(page);
}

void PageViewer::showPage(int page)
{
    if (!hasPages())
        return;
    // The check for pages comes first because clamp needs an upper bound of at least 1. Going back
    // from page 1 asks for 0, is held at 1 and ends at the next test without a signal.
    page = std::clamp(page, 1, pageCount());
    if (page == m_page)
        return;
    m_page = page;
    pageStatus();
    relayout(); // pages of one report may differ in size
    emit pageChanged();
}

void PageViewer::setStatus(const QString &text)
{
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged();
}

void PageViewer::pageStatus()
{
    setStatus(hasPages() ? QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount()) : QString());
}

void PageViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    relayout();
}

void PageViewer::setZoomPercentage(int percent)
{
    m_zoomPercentage = std::max(1, percent);
    m_zoomSetting = ZoomSetting::Percentage;
    relayout();
}

void PageViewer::setDeadSpace(int pixels)
{
    m_deadSpace = std::max(0, pixels);
    relayout();
}

void PageViewer::setSurroundColor(const QColor &color)
{
    m_surround = color;
    viewport()->update();
}

QSizeF PageViewer::pageSizeMm() const
{
    if (hasPages())
        return m_document.page(std::max(0, m_page - 1)).size();
    return m_report ? m_report->pageSetup().pageSize() : PageSetup().pageSize();
}

double PageViewer::pixelsPerMm() const
{
    const QSizeF page = pageSizeMm();
    const double roomWidth = viewport()->width() - 2.0 * m_deadSpace;
    const double roomHeight = viewport()->height() - 2.0 * m_deadSpace;
    // The percentage is relative to real size at the screen's logical resolution: 96 dpi at 50
    // percent gives about 1.89 pixels per mm.
    double scale = logicalDpiX() / 25.4 * m_zoomPercentage / 100.0;
    if (m_zoomSetting == ZoomSetting::PageWidth)
        scale = roomWidth / page.width();
    else if (m_zoomSetting == ZoomSetting::WholePage)
        scale = std::min(roomWidth / page.width(), roomHeight / page.height());
    // The room can be zero or negative when the dead space outgrows the viewport: 40 pixels less
    // twice 30 is -20. The floor keeps the scale positive.
    return std::max(scale, smallestScale);
}

QSize PageViewer::pageSizePixels() const
{
    const QSizeF page = pageSizeMm();
    const double scale = pixelsPerMm();
    return QSize(int(std::lround(page.width() * scale)), int(std::lround(page.height() * scale)));
}

QRect PageViewer::pageRect() const
{
    const QSize size = pageSizePixels();
    const int contentWidth = size.width() + 2 * m_deadSpace;
    // Centred while page and dead space fit, otherwise moved by the scroll bar. In a viewport of
    // 1000 with dead space 30, a page of 800 starts at 100 and one of 1200 at 30 less the scroll
    // value.
    const int x = contentWidth <= viewport()->width() ? (viewport()->width() - size.width()) / 2
                                                      : m_deadSpace - horizontalScrollBar()->value();
    const int y = m_deadSpace - verticalScrollBar()->value();
    return QRect(QPoint(x, y), size);
}

// Scroll ranges follow the page's size at the current scale.
void PageViewer::relayout()
{
    const QSize size = pageSizePixels();
    const QSize room = viewport()->size();
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    // The range ends where the dead space past the far edge is in view: 1200 + 60 - 1000 gives
    // 260, which puts the page's right edge at 970 of 1000.
    horizontal->setRange(0, std::max(0, size.width() + 2 * m_deadSpace - room.width()));
    horizontal->setPageStep(room.width());
    vertical->setRange(0, std::max(0, size.height() + 2 * m_deadSpace - room.height()));
    vertical->setPageStep(room.height());
    viewport()->update();
}

const QImage &PageViewer::pageImage()
{
    const double scale = pixelsPerMm();
    // Page and scale alone cannot tell a new document from the old one, so setReport and produce
    // clear m_image to force a new rendering.
    if (m_image.isNull() || m_imagePage != m_page || m_imageScale != scale) {
        const double ratio = devicePixelRatioF();
        // Rendered in physical pixels and then marked with the ratio, so it stays sharp on dense
        // screens: 4 pixels per mm at ratio 2 is drawn at 203.2 dpi.
        m_image = PagePainter::render(m_document.page(m_page - 1), scale * 25.4 * ratio, palette().color(QPalette::Base));
        m_image.setDevicePixelRatio(ratio);
        m_imagePage = m_page;
        m_imageScale = scale;
    }
    return m_image;
}

void PageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_surround);
    const QRect page = pageRect();
    if (!hasPages()) {
        painter.fillRect(page, palette().color(QPalette::Base));
        return;
    }
    painter.drawImage(page, pageImage());
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fitted zoom settings depend on the viewport's size, so the scale may change along with
    // the scroll ranges.
    relayout();
}

void PageViewer::scrollContentsBy(int, int)
{
    // pageRect reads the scroll bars afresh, so a repaint is enough and no pixels are shifted.
    viewport()->update();
}

void PageViewer::setPrintService(std::unique_ptr<PrintService> service)
{
    m_printService = std::move(service);
}

bool PageViewer::print()
{
    if (!m_printService)
        throw ReportError(QStringLiteral("the viewer has no print service"));
    if (!hasPages())
        produce();
    setStatus(QStringLiteral("Imprimindo..."));
    bool printed = false;
    try {
        printed = m_printService->print(m_document, window());
    } catch (...) {
        // Puts the page text back in place of the printing message before the error passes on.
        pageStatus();
        throw;
    }
    pageStatus();
    return printed;
}

} // namespace korva::report
