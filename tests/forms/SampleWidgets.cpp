/*
 * Makes a grid column for a field, titled with the field's name when the caption is empty.
 */
#include "SampleWidgets.h"

namespace korva::test {

korva::ui::GridColumn gridColumn(const QString &field, const QString &caption)
{
    korva::ui::GridColumn column;
    column.fieldName = field;
    column.caption = caption.isEmpty() ? field : caption;
    return column;
}

} // namespace korva::test
