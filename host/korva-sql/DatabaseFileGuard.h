#pragma once

#include <QString>

namespace korva::sqltool {

// Remembers whether a database file existed, and empty, so that a failed
// --create-schema can put it back as it was: absent, or empty.
class DatabaseFileGuard {
public:
    explicit DatabaseFileGuard(const QString &path);

    // Call only once the connection to the file is closed.
    void restore() const;

private:
    QString m_path;
    bool m_existed = false;
    bool m_wasEmpty = false;
};

} // namespace korva::sqltool
