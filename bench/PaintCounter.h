#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace korva::bench {

// Counts the paint events a widget receives while the counter lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget &widget);
    ~PaintCounter() override;
    PaintCounter(const PaintCounter &) = delete;
    PaintCounter &operator=(const PaintCounter &) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }
    // Processes events until the widget has been painted at least once since the last
    // reset; throws BenchError when that takes longer than timeoutMs.
    void waitForPaint(int timeoutMs = 10000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_widget;
    int m_count = 0;
};

} // namespace korva::bench
