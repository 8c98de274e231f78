#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace korva::db {
class Database;
class Field;
} // namespace korva::db

// The reads behind the item editor's exit steps and the values its lookups carry.
namespace korva::sheets::itemlookups {

// Statement lines from UTF-8 literals.
QStringList lines(std::initializer_list<const char *> list);

// A value a lookup statement carries in its text: the field's number. An empty or
// non-numeric value is refused with a message before any
// statement runs (what: the thing the value names, as the message says it).
double numberOf(const korva::db::Field &field, const QString &what);

// Removes the colour materials of an item at once.
void deleteColourMaterials(korva::db::Database &database, const QVariant &itemId);

struct MaterialFacts {
    QVariant nome;
    QVariant unidade;
};
// Empty values when the material does not exist.
MaterialFacts material(korva::db::Database &database, const QVariant &code);

struct ComponentFacts {
    QVariant descricao;
    QVariant unidade;
    bool temConversao = false;
};
ComponentFacts component(korva::db::Database &database, const QVariant &sheetId);

} // namespace korva::sheets::itemlookups
