/*
 * Passes the stored text, unformatted, to the layout inherited from TextItem.
 */
#include "Label.h"

namespace korva::report {

Label::Label(const QString &name, const QString &text)
    : TextItem(name), m_text(text)
{
}

BlockEntry Label::layout(const ItemContext &context) const
{
    return layoutText(m_text, context);
}

} // namespace korva::report
