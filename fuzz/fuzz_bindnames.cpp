// The bind-variable scanner: every name it reports must stand in the text after a colon.
#include "FuzzInput.h"

#include <SqlToken.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = korva::fuzz::textOf(data, size);
    const QStringList names = korva::db::bindVariableNames(sql);
    for (const QString &name : names) {
        if (name.isEmpty() || !sql.contains(u':' + name, Qt::CaseInsensitive))
            std::abort();
    }
    return 0;
}
