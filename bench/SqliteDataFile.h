#pragma once

#include <QString>
#include <QTextStream>

namespace korva::bench {

// A SQLite file of demo data made by korva-bench. The file's header records that
// korva-bench made it and with which seed, so a later run reuses it only when it
// holds the same data; a file made by anything else is never overwritten.
class SqliteDataFile {
public:
    enum class State { Ready, Missing, Different, Foreign };

    SqliteDataFile(const QString &path, int sheets, quint32 seed);

    State inspect() const;
    // Writes the data into a file beside the path and puts it in its place.
    void generate(QTextStream &log) const;
    const QString &path() const { return m_path; }

private:
    QString m_path;
    int m_sheets;
    quint32 m_seed;
};

} // namespace korva::bench
