#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace korva::test {

// Answers every message box shown while it lives as a user does: once the box's own
// modal loop runs, its default button (OK for a plain message) is clicked with the
// mouse. The texts of the boxes are kept in order.
class MessageBoxClicks : public QObject {
public:
    MessageBoxClicks();
    ~MessageBoxClicks() override;

    QStringList texts() const { return m_texts; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clickInItsLoop(QObject *box, int outerLevel);

    QStringList m_texts;
};

} // namespace korva::test
