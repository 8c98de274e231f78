/*
 * Reads the process's memory figures from glibc and from Linux's /proc, keeping no state, so a
 * caller measures a step by subtracting two readings.
 */
#include "MemoryProbe.h"

#include <QByteArray>
#include <QFile>
#include <malloc.h>

namespace korva::bench {

namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes; -1 when absent.
qint64 statusKilobytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        const QByteArray value = line.mid(prefix.size()).trimmed();
        // For a value of "1234 kB" the digits before the space give 1234, and the result is
        // 1263616 bytes.
        return value.left(value.indexOf(' ')).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 MemoryProbe::heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps separately appear only in hblkhd, so the arena count alone
    // would miss them.
    return qint64(info.uordblks + info.hblkhd);
}

void MemoryProbe::trimHeap()
{
    malloc_trim(0);
}

bool MemoryProbe::resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

qint64 MemoryProbe::residentBytes()
{
    return statusKilobytes("VmRSS");
}

qint64 MemoryProbe::peakResidentBytes()
{
    return statusKilobytes("VmHWM");
}

} // namespace korva::bench
