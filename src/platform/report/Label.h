/*
 * Holds a text that stays the same from row to row; laying it out needs no field of the band's
 * data.
 */
#pragma once

#include "TextItem.h"

namespace korva::report {

// Fixed text.
class Label : public TextItem {
public:
    explicit Label(const QString &name = QString(), const QString &text = QString());

    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    BlockEntry layout(const ItemContext &context) const override;

private:
    QString m_text;
};

} // namespace korva::report
