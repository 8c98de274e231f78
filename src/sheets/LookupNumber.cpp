/*
 * Turns a query field into a finite double for a lookup, and ends the lookup with an error message
 * and an Abort when the field gives none.
 */
#include "LookupNumber.h"

#include "Abort.h"
#include "Field.h"
#include "MessageService.h"
#include "UiServices.h"

#include <cmath>

namespace korva::sheets::itemlookups {

namespace {

[[noreturn]] void refuse(const QString &message)
{
    korva::ui::UiServices::current().messages().error(message);
    throw korva::ui::Abort();
}

} // namespace

double numberOf(const korva::db::Field &field, const QString &what)
{
    const QVariant value = field.value();
    if (value.isNull() || value.toString().trimmed().isEmpty())
        refuse(QStringLiteral("Informe %1 antes de pesquisar.").arg(what));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        refuse(QStringLiteral("O valor \"%1\" não é um número válido para %2.").arg(value.toString(), what));
    return number;
}

} // namespace korva::sheets::itemlookups
