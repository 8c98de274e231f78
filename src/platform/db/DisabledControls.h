#pragma once

namespace korva::db {

class Query;

// While it lives, the query's observers (the controls that show it) hear nothing of
// its moves and changes; when the last such guard of the query goes, they hear once
// of what happened meanwhile. Events still fire. Made by Query::disableControls().
class DisabledControls {
public:
    explicit DisabledControls(Query &query);
    ~DisabledControls();
    DisabledControls(DisabledControls &&other) noexcept;
    DisabledControls(const DisabledControls &) = delete;
    DisabledControls &operator=(const DisabledControls &) = delete;
    DisabledControls &operator=(DisabledControls &&) = delete;

private:
    Query *m_query;
};

} // namespace korva::db
