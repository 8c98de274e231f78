#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace korva::fuzz {

// The fuzzer's bytes as text: UTF-8 with invalid sequences replaced, as a pasted or
// typed text would reach the code.
inline QString textOf(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The first byte picks a variant, the rest is the text.
struct Choice {
    int variant = 0;
    QString text;
};

inline Choice choiceOf(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {};
    return {data[0], textOf(data + 1, size - 1)};
}

} // namespace korva::fuzz
