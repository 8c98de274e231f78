#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace korva::sqltool {

// One --param or --text value as given on the command line.
struct BindOption {
    QString name;
    QString value;
    bool alwaysText = false;

    // A number when the value reads as one in the C locale (unless alwaysText),
    // otherwise the text. Empty text stays empty: the database layer binds it as NULL.
    QVariant boundValue() const;

    // The number a text reads as in the C locale ("2.5", "-3", "1e20"), if any.
    // Integral values that a double holds exactly come back as qlonglong, so that
    // they compare with text columns as "3", not "3.0".
    static std::optional<QVariant> readNumber(const QString &text);
};

} // namespace korva::sqltool
