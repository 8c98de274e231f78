#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace korva::db {
class Database;
} // namespace korva::db

// The reads behind the item editor's exit steps.
namespace korva::sheets::itemlookups {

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
