/*
 * Fills the database with invented factory data. run() writes the master tables, plans the sheets
 * in memory, and then writes sheets, details, items and products; rows leave through DemoRows and
 * keys come from DemoKeys. One random generator, started from the seed, serves planning and
 * writing alike, so adding, removing or moving a single draw changes what is generated after it.
 * Sheets refer to each other by their position in m_sheets until their keys are known. loadDemo()
 * wraps the run in one transaction.
 */
#include "DemoGenerator.h"

#include "Database.h"
#include "DemoKeys.h"
#include "DemoRows.h"
#include "SchemaScripts.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace korva::demo {

namespace {

using korva::db::Database;

// Product lines of the demo factory; a sheet takes the materials of its line.
enum Domain : int { Furniture = 1, Textile = 2, Lighting = 4, AnyDomain = 7, Packaging = 8 };

// domains is a set of Domain bits tested with "&". Variants fill the array from the front, and the
// unused slots stay null, which is how variantCount() finds the end.
struct MaterialFamily {
    const char *name;
    const char *unit;
    char especie;      // 'M' raw material, 'I' other inputs, 'E' packaging
    int domains;
    bool byColour;     // a product made in several colours uses one of these per colour
    std::array<const char *, 8> variants;
};

// A family is known by its position here, so inserting or moving a row changes material codes and
// random picks. Packaging families carry the Packaging bit alone, because familiesFor() compares
// with it for equality. The units used here all appear in kUnits.
constexpr MaterialFamily kFamilies[] = {
    {"Chapa de Aço SAE 1020", "KG", 'M', Furniture | Lighting, false,
     {"0,90 mm", "1,20 mm", "1,50 mm", "2,00 mm", "2,65 mm", "3,00 mm", "4,75 mm"}},
    {"Tubo de Aço Redondo", "M", 'M', Furniture | Lighting, false,
     {"3/4\" x 1,20 mm", "1\" x 1,50 mm", "1 1/4\" x 1,50 mm", "1 1/2\" x 2,00 mm", "2\" x 2,00 mm"}},
    {"Tubo de Aço Quadrado", "M", 'M', Furniture, false,
     {"20x20x1,20 mm", "25x25x1,50 mm", "30x30x1,50 mm", "40x40x2,00 mm", "50x30x1,50 mm"}},
    {"Perfil de Alumínio", "M", 'M', Furniture | Lighting, false,
     {"Cantoneira 20x20 mm", "U 25x15 mm", "T 30x30 mm", "Tubular 40x20 mm"}},
    {"Painel MDF", "M2", 'M', Furniture, true,
     {"6 mm Cru", "15 mm Branco TX", "18 mm Branco TX", "18 mm Carvalho", "25 mm Nogueira"}},
    {"Compensado Multilaminado", "M2", 'M', Furniture, false, {"10 mm", "15 mm", "18 mm"}},
    {"Tecido Poliéster", "M", 'M', Furniture | Textile, true,
     {"Liso 280 g/m²", "Trama Mesclada", "Crepe", "Jacquard"}},
    {"Tecido Algodão", "M", 'M', Textile, true,
     {"Tricoline", "Sarja 240 g/m²", "Brim Pesado", "Malha Penteada 30/1"}},
    {"Couro Sintético", "M2", 'M', Furniture | Textile, true, {"Liso 1,0 mm", "Texturizado 1,2 mm"}},
    {"Espuma de Poliuretano", "M2", 'M', Furniture, false,
     {"D23 x 30 mm", "D26 x 50 mm", "D28 x 80 mm", "D33 x 100 mm"}},
    {"Parafuso Sextavado Zincado", "PC", 'M', Furniture | Lighting, false,
     {"M6 x 20", "M6 x 30", "M8 x 25", "M8 x 40", "M10 x 30", "M10 x 50"}},
    {"Parafuso Autoatarraxante", "PC", 'M', Furniture | Lighting, false, {"3,5 x 16", "4,0 x 25", "4,5 x 40"}},
    {"Porca Sextavada Zincada", "PC", 'M', Furniture | Lighting, false, {"M6", "M8", "M10"}},
    {"Arruela Lisa Zincada", "PC", 'M', Furniture, false, {"6 mm", "8 mm", "10 mm"}},
    {"Rebite de Repuxo Alumínio", "PC", 'M', Furniture | Lighting, false, {"3,2 x 8", "4,0 x 10", "4,8 x 12"}},
    {"Dobradiça", "PC", 'M', Furniture, false, {"Caneco 35 mm", "Reta 3\"", "Piano 1 m"}},
    {"Corrediça Telescópica", "PAR", 'M', Furniture, false, {"350 mm", "400 mm", "450 mm", "500 mm"}},
    {"Puxador de Alumínio", "PC", 'M', Furniture, true, {"96 mm", "128 mm", "160 mm"}},
    {"Rodízio Giratório", "PC", 'M', Furniture, false, {"40 mm com Freio", "50 mm", "75 mm com Freio"}},
    {"Sapata Niveladora", "PC", 'M', Furniture, false, {"M8 x 30", "M10 x 40"}},
    {"Tinta Pó Epóxi", "KG", 'I', Furniture | Lighting, true, {"Texturizada", "Lisa Brilhante", "Lisa Fosca"}},
    {"Verniz Poliuretano", "L", 'I', Furniture, false, {"Brilhante", "Acetinado", "Fosco"}},
    {"Cola de Contato", "KG", 'I', Furniture, false, {"Uso Geral", "Sem Tolueno"}},
    {"Linha de Costura Poliéster", "RL", 'I', Furniture | Textile, true, {"Nº 40", "Nº 60", "Nº 120"}},
    {"Zíper de Nylon", "PC", 'M', Textile, true, {"15 cm", "20 cm", "60 cm Destacável"}},
    {"Botão de Poliéster", "PC", 'M', Textile, true, {"4 Furos 11 mm", "4 Furos 14 mm"}},
    {"Elástico Chato", "M", 'M', Textile, false, {"20 mm", "30 mm", "40 mm"}},
    {"Etiqueta Tecida", "PC", 'I', Textile, false, {"Marca", "Composição", "Tamanho"}},
    {"Arame de Solda MIG ER70S-6", "KG", 'I', Furniture | Lighting, false, {"0,8 mm", "1,0 mm", "1,2 mm"}},
    {"Lixa para Ferro", "PC", 'I', Furniture | Lighting, false, {"Grão 80", "Grão 120", "Grão 220", "Grão 400"}},
    {"Cabo Flexível", "M", 'M', Lighting, false, {"1,5 mm²", "2,5 mm²", "PP 2 x 1,0 mm²"}},
    {"Lâmpada LED", "PC", 'M', Lighting, false, {"9 W E27", "12 W E27", "Tubular 18 W"}},
    {"Interruptor", "PC", 'M', Lighting, false, {"Pendente", "Tecla Simples"}},
    {"Soquete", "PC", 'M', Lighting, false, {"E27 Porcelana", "E27 Baquelite"}},
    {"Desengraxante Alcalino", "L", 'I', Furniture | Lighting, false, {"Concentrado"}},
    {"Gás de Proteção", "M3", 'I', Furniture | Lighting, false, {"Argônio/CO2 82/18", "CO2 Puro"}},
    {"Caixa de Papelão Ondulado", "PC", 'E', Packaging, false,
     {"30x20x15 cm", "40x30x20 cm", "60x40x40 cm", "80x60x50 cm", "120x80x60 cm"}},
    {"Filme Stretch", "KG", 'E', Packaging, false, {"500 mm x 25 µm", "500 mm x 30 µm"}},
    {"Fita Adesiva", "RL", 'E', Packaging, false,
     {"Transparente 48 mm x 100 m", "Marrom 48 mm x 50 m", "Papel 25 mm x 50 m"}},
    {"Saco Plástico", "PC", 'E', Packaging, false, {"30x40 cm", "40x60 cm", "60x90 cm"}},
    {"Cantoneira de Papelão", "PC", 'E', Packaging, false, {"50x50x1000 mm", "40x40x800 mm"}},
    {"Plástico Bolha", "M2", 'E', Packaging, false, {"Simples", "Duplo"}},
    {"Etiqueta Adesiva", "PC", 'E', Packaging, false, {"100 x 50 mm", "100 x 150 mm"}},
};

struct NamedCode {
    const char *code;
    const char *description;
};

constexpr NamedCode kUnits[] = {
    {"UN", "Unidade"},       {"PC", "Peça"},           {"KG", "Quilograma"},  {"G", "Grama"},
    {"M", "Metro"},          {"M2", "Metro Quadrado"}, {"M3", "Metro Cúbico"}, {"L", "Litro"},
    {"ML", "Mililitro"},     {"CX", "Caixa"},          {"PAR", "Par"},        {"DZ", "Dúzia"},
    {"RL", "Rolo"},          {"FD", "Fardo"},          {"JG", "Jogo"},        {"CJ", "Conjunto"},
    {"CT", "Cento"},         {"TON", "Tonelada"},
};

// A colour's code is its position plus 1. planDetails() draws up to four different colours for a
// sheet, so the table must not shrink below four.
constexpr const char *kColours[] = {
    "Branco",  "Preto",  "Cinza Grafite", "Prata",     "Azul Marinho", "Azul Royal",
    "Vermelho", "Verde Musgo", "Amarelo Ouro", "Bege",  "Marrom Café",  "Tabaco",
    "Natural", "Cerejeira",   "Imbuia",       "Off White", "Laranja",     "Vinho",
};

// In the order a part goes through the plant; a sheet keeps this order.
struct ProcessInfo {
    const char *description;
    int domains;
};

// A process's code is its position plus 1. The last entry has to remain the packing step:
// planDetails() recognises it by position and gives it to finished products only.
constexpr ProcessInfo kProcesses[] = {
    {"Corte", Furniture | Lighting},          {"Dobra", Furniture | Lighting},
    {"Usinagem", Furniture},                  {"Solda", Furniture | Lighting},
    {"Pintura", Furniture | Lighting},        {"Corte de Tecido", Textile | Furniture},
    {"Costura", Textile | Furniture},         {"Estofamento", Furniture},
    {"Montagem Elétrica", Lighting},          {"Montagem", AnyDomain},
    {"Inspeção de Qualidade", AnyDomain},     {"Embalagem", AnyDomain},
};

// A plain int and not a Domain, because combinations such as Furniture | Lighting are stored here
// too.
struct NamedInDomain {
    const char *name;
    int domain;
};

// Furniture, Textile and Lighting need at least one product each, since planProduct() picks from
// the matching names without testing for an empty list.
constexpr NamedInDomain kProducts[] = {
    {"Cadeira Giratória Executiva", Furniture}, {"Cadeira Fixa Interlocutor", Furniture},
    {"Mesa de Reunião", Furniture},              {"Mesa de Escritório Reta", Furniture},
    {"Estação de Trabalho em L", Furniture},     {"Armário de Aço 2 Portas", Furniture},
    {"Arquivo de Aço 4 Gavetas", Furniture},     {"Estante Metálica 6 Bandejas", Furniture},
    {"Gaveteiro Volante 3 Gavetas", Furniture},  {"Poltrona Reclinável", Furniture},
    {"Sofá 3 Lugares", Furniture},               {"Banqueta Alta", Furniture},
    {"Roupeiro de Aço 8 Portas", Furniture},     {"Carrinho de Ferramentas", Furniture},
    {"Camisa Social Manga Longa", Textile},      {"Calça Profissional de Brim", Textile},
    {"Jaqueta Corta-Vento", Textile},            {"Avental de Couro Sintético", Textile},
    {"Mochila Executiva", Textile},              {"Uniforme Operacional", Textile},
    {"Luminária de Mesa Articulada", Lighting},  {"Luminária Pendente Industrial", Lighting},
    {"Refletor de Bancada", Lighting},
};

// The same need as for products: componentName() expects a match for whichever of the three lines
// a chain belongs to.
constexpr NamedInDomain kComponents[] = {
    {"Estrutura Metálica Soldada", Furniture}, {"Assento Estofado", Furniture},
    {"Encosto Estofado", Furniture},           {"Base Giratória", Furniture},
    {"Braço Regulável", Furniture},            {"Gaveta Montada", Furniture},
    {"Tampo em MDF", Furniture},               {"Pé Tubular", Furniture},
    {"Porta com Dobradiças", Furniture},       {"Prateleira Reforçada", Furniture},
    {"Painel Lateral", Furniture},             {"Quadro Soldado", Furniture},
    {"Subconjunto Rodízios", Furniture},       {"Gola Entretelada", Textile},
    {"Punho Montado", Textile},                {"Bolso Frontal", Textile},
    {"Alça Regulável", Textile},               {"Forro Interno", Textile},
    {"Conjunto Elétrico", Lighting},           {"Moldura de Alumínio", Lighting},
    {"Braço Articulado", Lighting},
};

constexpr const char *kProductLines[] = {"Linha Prime", "Linha Office", "Linha Basic", "Linha Pro", "Linha Flex"};

// A group may serve several lines. planItems() copes with a line that has none, so this table has
// no minimum.
constexpr NamedInDomain kGroups[] = {
    {"Estrutura", Furniture | Lighting}, {"Fixação", Furniture | Lighting}, {"Acabamento", AnyDomain},
    {"Pintura", Furniture | Lighting},   {"Estofamento", Furniture},        {"Revestimento", Furniture},
    {"Ferragens", Furniture},            {"Parte Elétrica", Lighting},      {"Aviamentos", Textile},
    {"Costura", Textile},                {"Tecidos", Textile},              {"Montagem Final", AnyDomain},
};

constexpr const char *kSubgroups[] = {"Parafusos e Porcas", "Reforços", "Acessórios", "Complementos"};
constexpr const char *kSizes[] = {"P", "M", "G", "GG"};

struct Company {
    int code;
    const char *name;
    const char *tradeName;
    const char *cnpj;
    const char *stateRegistration;
    const char *address;
    const char *city;
    const char *state;
    const char *phone;
    QRgb primary;
    QRgb secondary;
};

constexpr Company kCompanies[] = {
    {1, "Korva Móveis e Estofados Ltda", "Korva Móveis", "12.345.678/0001-90", "104.556.789.112",
     "Rua das Indústrias, 1500", "Caxias do Sul", "RS", "(54) 3222-1500", 0xff1f4e79, 0xfff2a900},
    {2, "Korva Metalúrgica S.A.", "Korva Metal", "23.456.789/0001-01", "635.221.004.118",
     "Av. Fernando Ferrari, 820", "São Bernardo do Campo", "SP", "(11) 4335-0820", 0xff5a5a5a, 0xffc0392b},
    {3, "Confecções Korva do Nordeste Ltda", "Korva Confecções", "34.567.890/0001-12", "06.332.118-4",
     "Rod. BR-116, km 12", "Fortaleza", "CE", "(85) 3277-4120", 0xff1e8449, 0xfff4d03f},
};

// The three flags are negative: 0, 0, 0 sets no restriction, and the read-only entry has 1 in all
// of them.
struct User {
    const char *login;
    const char *name;
    int noInsert;
    int noUpdate;
    int noDelete;
};

constexpr User kUsers[] = {
    {"ADMIN", "Administrador do Sistema", 0, 0, 0},
    {"ENGENHARIA", "Marcos Antônio Pereira", 0, 0, 0},
    {"PLANEJADOR", "Ana Paula Ribeiro", 0, 0, 1},
    {"APONTADOR", "Carlos Eduardo Lima", 1, 0, 0},
    {"CONSULTA", "Júlia Fernandes (somente consulta)", 1, 1, 1},
};

struct AlternativeUnit {
    const char *unit;
    double factor;
};

// A unit may occur with different factors, as CX does with 12 and 20; a sheet keeps only the first
// one drawn for a unit.
constexpr AlternativeUnit kAlternativeUnits[] = {
    {"CX", 12}, {"CX", 20}, {"DZ", 12}, {"CJ", 4}, {"KG", 2.35}, {"FD", 50}, {"CT", 100}, {"JG", 2},
};

// The tables hold UTF-8 bytes, so names with accents need this conversion before they go into a
// row.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Zero and negative values mean "none" and become NULL; writeItems() passes 0 for an item without
// a parent.
QVariant nullable(qint64 value)
{
    return value > 0 ? QVariant(value) : QVariant();
}

int variantCount(const MaterialFamily &family)
{
    int count = 0;
    // The size test comes first, so a family that fills all eight slots does not read past the
    // array.
    while (count < int(family.variants.size()) && family.variants[size_t(count)])
        ++count;
    return count;
}

// A small logo drawn pixel by pixel: a ring with a bar beside it.
QByteArray logoPng(QRgb primary, QRgb secondary)
{
    QImage image(120, 60, QImage::Format_RGB32);
    // A new QImage has undefined pixels; the white background shows wherever no branch below
    // paints.
    image.fill(0xffffffff);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Distance from the ring's centre at (30, 30). Pixel (50, 30) lies 20 away and takes
            // the primary colour, (40, 30) lies 10 away and takes the secondary, and the middle,
            // under 8, stays white. The bars to the right follow the same pair, the upper one in
            // the primary colour.
            const double distance = std::hypot(x - 30.0, y - 30.0);
            if (distance <= 24 && distance >= 14)
                image.setPixel(x, y, primary);
            else if (distance < 14 && distance >= 8)
                image.setPixel(x, y, secondary);
            else if (x >= 62 && x <= 112 && ((y >= 14 && y <= 22) || (y >= 38 && y <= 46)))
                image.setPixel(x, y, y < 30 ? primary : secondary);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Parentheses delimit a PDF string and the backslash escapes, so these three get a backslash in
// front: "Mesa (L)" becomes "Mesa \(L\)". Latin-1 fits the accented letters to the WinAnsiEncoding
// declared for the font; characters outside it are lost.
QByteArray pdfString(const QString &value)
{
    QByteArray out;
    for (char c : value.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// A one-page PDF with two lines of text, enough for a viewer to open.
QByteArray pdfDocument(const QString &title, const QString &subtitle)
{
    // Positions are in points from the lower left corner of the page. The title starts at (56,
    // 780) in size 18, and the subtitle 28 points below it in size 11.
    const QByteArray content = "BT /F1 18 Tf 56 780 Td (" + pdfString(title) + ") Tj 0 -28 Td /F1 11 Tf ("
                               + pdfString(subtitle) + ") Tj ET";
    // An object's number is its position plus 1, and references such as "4 0 R" rely on that.
    // Reordering the list means renumbering them.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because the table needs the byte where it starts.
        // The header line has 9 bytes, so object 1 is listed at 0000000009.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entries in this table must be exactly 20 bytes long: ten digits, then the ten characters
    // added in the loop below. The blank before the line break is part of that length. Entry 0 is
    // the fixed head of the free list, hence the size plus 1.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Plans the demo data and hands its rows over to be written in bulk (DemoRows);
// keys come from the sequences through DemoKeys. Components form chains of five tiers: a
// component of tier k > 0 contains the component written just before it (tier
// k - 1), so every chain nests five sheets deep and never loops. Component 0 is a
// packaging kit that every third finished product uses.
class DemoGenerator {
public:
    // There is one DemoKeys per sequence. A new one needs a member, an initialiser here and a
    // place in the finish loop of run().
    DemoGenerator(Database &db, const DemoOptions &options)
        : m_options(options),
          m_random(options.seed),
          m_rows(db),
          m_sheetKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica")),
          m_itemKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica_item")),
          m_sheetUnitKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica_unidade")),
          m_sheetColourKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica_cor")),
          m_sheetProcessKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica_processo")),
          m_substituteKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica_item_sub")),
          m_itemColourKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica_item_cor"))
    {
    }

    void run()
    {
        // Masters come first: writeMaterials() also fills m_materials and m_byFamily, from which
        // the items are drawn later.
        writeUnits();
        writeMaterials();
        writeColours();
        writeProcesses();
        writeCompanies();
        writeUsers();
        planSheets();
        // A loop of its own, because items name their component by key. writeSheet() assigns the
        // keys, so it has to be through with the sheets before the first writeItems().
        for (Sheet &sheet : m_sheets)
            writeSheet(sheet);
        for (int i = 0; i < int(m_sheets.size()); ++i) {
            writeSheetDetails(m_sheets[size_t(i)]);
            writeItems(m_sheets[size_t(i)], i);
        }
        writeProducts();
        // Hands over the rows still collected in m_rows. The key objects finish afterwards, when
        // no more keys are drawn.
        m_rows.flush();
        for (DemoKeys *keys : {&m_sheetKeys, &m_itemKeys, &m_sheetUnitKeys, &m_sheetColourKeys, &m_sheetProcessKeys,
                               &m_substituteKeys, &m_itemColourKeys})
            keys->finish();
    }

private:
    // family is an index into kFamilies. The position in m_materials plus 10001 gives the code.
    struct Material {
        qint64 code;
        int family;
        QString unit;
    };

    struct Sheet {
        // Zero until writeSheet() draws the key, so nothing may store it during planning.
        qint64 id = 0;
        bool component = false;
        // Depth inside a component chain, from 0 to 4. Finished products leave it at 0.
        int tier = 0;
        // One line for most sheets; the packaging kit has AnyDomain and so matches entries of the
        // three lines.
        int domain = Furniture;
        QString description;
        QString unit;
        double factor = 1;
        std::vector<AlternativeUnit> alternativeUnits;
        // Codes that start at 1, not indexes; productVariant() subtracts 1 before it reads
        // kColours.
        std::vector<int> colours;
        // Process codes in rising order, which is the order of the plant.
        std::vector<int> processes;
        std::vector<int> components; // indexes into m_sheets
        bool document = false;
    };

    struct Item {
        // Decides which fields count: 'G' uses description, 'C' uses component and 'M' uses
        // material.
        char tipo = 'M';
        int parent = -1; // index into the sheet's item list
        // Index into m_materials; component below is an index into m_sheets. -1 means not used.
        int material = -1;
        int component = -1;
        QString description;
        qint64 id = 0;
    };

    // ------------------------------------------------------------ randomness
    int below(int n) { return n <= 1 ? 0 : int(m_random() % quint32(n)); }
    // True for the rolls 0 to percent - 1, so chance(30) accepts 0 to 29. It costs one draw
    // whatever the percentage, which matters where "&&" or "||" may skip the call.
    bool chance(int percent) { return below(100) < percent; }
    // Both ends are included: between(1, 4) gives 1, 2, 3 or 4. Equal ends cost no draw, because
    // below(1) returns 0 directly.
    int between(int low, int high) { return low + below(high - low + 1); }
    // Scales one draw to the range from low to high and rounds to the given decimals. With 3
    // decimals, a raw 1.23456 becomes 1234.56, then 1235, then 1.235.
    double amount(double low, double high, int decimals)
    {
        const double scale = std::pow(10.0, decimals);
        const double raw = low + (high - low) * (double(m_random()) / double(std::mt19937::max()));
        return std::round(raw * scale) / scale;
    }
    // Takes the length from the array type, so a table can grow without a change here. Entries
    // repeated in a table are more likely to be picked.
    template <typename T, size_t N>
    const T &pick(const T (&values)[N])
    {
        return values[size_t(below(int(N)))];
    }

    // ------------------------------------------------------------ masters
    void writeUnits()
    {
        for (const NamedCode &unit : kUnits)
            m_rows.add(DemoRows::Units, {text(unit.code), text(unit.description)});
    }

    // Grows with the sheets between two limits: 50 sheets give 200 materials, 1000 give 1100, and
    // from 19900 on it stays at 20000.
    int materialCount() const { return std::clamp(100 + m_options.sheets, 200, 20000); }

    // Every family and variant once, then further references of the same kinds.
    void writeMaterials()
    {
        const int families = int(std::size(kFamilies));
        m_byFamily.assign(size_t(families), {});
        const int total = materialCount();
        // The table has 137 variants and the total is at least 200, so the first round completes
        // and no family stays empty. The total is tested in the three loops so that the count ends
        // exactly there: at 200, the second round stops after 63 materials.
        for (int round = 0; int(m_materials.size()) < total; ++round) {
            for (int f = 0; f < families && int(m_materials.size()) < total; ++f) {
                const MaterialFamily &family = kFamilies[f];
                for (int v = 0; v < variantCount(family) && int(m_materials.size()) < total; ++v) {
                    QString name = text(family.name) + u' ' + text(family.variants[size_t(v)]);
                    // The first round keeps the plain names. The second appends "- Ref. 2", which
                    // keeps names distinct when the variants repeat.
                    if (round > 0)
                        name += QStringLiteral(" - Ref. %1").arg(round + 1);
                    // The size before the insertion is the index of the new material, so the first
                    // gets code 10001. The entry added to m_byFamily below relies on the same
                    // value and must also precede the push_back.
                    const Material material{10001 + qint64(m_materials.size()), f, text(family.unit)};
                    m_rows.add(DemoRows::Materials, {material.code, name, material.unit});
                    m_byFamily[size_t(f)].push_back(int(m_materials.size()));
                    m_materials.push_back(material);
                }
            }
        }
    }

    void writeColours()
    {
        // Colours are numbered from 1 in table order. planDetails() draws codes by this rule, so
        // the two have to agree.
        for (int i = 0; i < int(std::size(kColours)); ++i)
            m_rows.add(DemoRows::Colours, {i + 1, text(kColours[i])});
    }

    void writeProcesses()
    {
        for (int i = 0; i < int(std::size(kProcesses)); ++i)
            m_rows.add(DemoRows::Processes, {i + 1, text(kProcesses[i].description)});
    }

    void writeCompanies()
    {
        for (const Company &company : kCompanies)
            m_rows.add(DemoRows::Companies,
                       {company.code, text(company.name), text(company.tradeName), text(company.cnpj),
                        text(company.stateRegistration), text(company.address), text(company.city), text(company.state),
                        text(company.phone), logoPng(company.primary, company.secondary)});
    }

    void writeUsers()
    {
        for (const User &user : kUsers)
            m_rows.add(DemoRows::Users, {text(user.login), text(user.name), user.noInsert, user.noUpdate, user.noDelete});
    }

    // ------------------------------------------------------------ planning
    int componentCount() const
    {
        // A fifth of the sheets, but at least six as long as there are that many: 100 sheets give
        // 20 components, 10 give 6, and 4 give 4 with no finished product. A negative option
        // counts as zero.
        const int sheets = std::max(m_options.sheets, 0);
        return std::max(sheets / 5, std::min(sheets, 6));
    }

    int randomDomain()
    {
        // About 60 percent furniture, 20 percent textile and 20 percent lighting.
        const int roll = below(10);
        return roll < 6 ? Furniture : roll < 8 ? Textile : Lighting;
    }

    // Components take the first positions and products the rest. A sheet contains only sheets at
    // lower positions, which is what rules out loops.
    void planSheets()
    {
        const int components = componentCount();
        // Sized once before planning, so references to earlier sheets stay valid in the loop.
        m_sheets.resize(size_t(std::max(m_options.sheets, 0)));
        int chainDomain = Furniture;
        for (int i = 0; i < int(m_sheets.size()); ++i) {
            Sheet &sheet = m_sheets[size_t(i)];
            sheet.component = i < components;
            if (sheet.component) {
                // Positions 1 to 5 get the tiers 0 to 4, and position 6 starts the next chain at
                // 0.
                sheet.tier = i == 0 ? 0 : (i - 1) % 5;
                // A chain draws its line once, at the bottom tier, and the four above inherit it,
                // so nested parts belong to the same kind of product.
                if (sheet.tier == 0)
                    chainDomain = randomDomain();
                sheet.domain = i == 0 ? AnyDomain : chainDomain;
                planComponent(sheet, i);
            } else {
                sheet.domain = randomDomain();
                planProduct(sheet, i - components);
            }
            // Comes after the unit and domain are set: planDetails() leaves out alternative units
            // equal to the sheet's unit and picks processes by domain.
            planDetails(sheet);
            // The first finished product always carries a document.
            sheet.document = sheet.document || i == components;
        }
    }

    QString componentName(int domain)
    {
        std::vector<const char *> names;
        // An overlap of bits is enough here, while planProduct() compares domains for equality.
        for (const NamedInDomain &entry : kComponents)
            if (entry.domain & domain)
                names.push_back(entry.name);
        return text(names[size_t(below(int(names.size())))]);
    }

    void planComponent(Sheet &sheet, int index)
    {
        // Repeated entries are weights: "PC" comes up in two of six cases.
        static constexpr const char *units[] = {"PC", "PC", "UN", "CJ", "JG", "KG"};
        if (index == 0) {
            sheet.description = QStringLiteral("Kit Embalagem Padrão");
            sheet.unit = QStringLiteral("CJ");
            return;
        }
        sheet.description = componentName(sheet.domain) + QStringLiteral(" Mod. %1").arg(100 + index);
        sheet.unit = text(pick(units));
        if (sheet.tier > 0) {
            // The link that builds the chain. Component 7 has tier 1 and contains component 6,
            // which has tier 0.
            sheet.components.push_back(index - 1);
            if (chance(30)) {
                // Starts at 1 to leave out the kit. A tier above 0 implies an index of at least 2,
                // so the range is not empty.
                const int other = between(1, index - 1);
                const Sheet &candidate = m_sheets[size_t(other)];
                // The lower tier keeps the nesting at five levels even across chains. Component 9,
                // of tier 3, may take component 2, of tier 1, if the lines match, but not
                // component 5, of tier 4. An unsuitable candidate is dropped and not drawn again.
                if (other != index - 1 && candidate.tier < sheet.tier && candidate.domain == sheet.domain)
                    sheet.components.push_back(other);
            }
        }
    }

    void planProduct(Sheet &sheet, int productIndex)
    {
        static constexpr const char *units[] = {"UN", "UN", "PC", "PC", "PAR", "JG", "CJ"};
        std::vector<const char *> names;
        for (const NamedInDomain &entry : kProducts)
            if (entry.domain == sheet.domain)
                names.push_back(entry.name);
        sheet.description = text(names[size_t(below(int(names.size())))]) + u' ' + text(pick(kProductLines))
                            + QStringLiteral(" %1").arg(10 + productIndex);
        sheet.unit = sheet.domain == Textile && chance(30) ? QStringLiteral("PC") : text(pick(units));
        const int components = componentCount();
        // Products 0, 3, 6 and so on contain the kit at position 0.
        if (productIndex % 3 == 0 && components > 0)
            sheet.components.push_back(0);
        // Counted on top of the kit. The list is weighted: one component in three of seven cases,
        // none or three in one of seven each.
        const size_t wanted = sheet.components.size() + size_t(std::array{0, 1, 1, 1, 2, 2, 3}[size_t(below(7))]);
        // The attempts are limited because the product's line may have too few components, or
        // none. For two wanted there are at most six tries, and the sheet may end with fewer.
        for (size_t attempt = 0; attempt < wanted * 3 && sheet.components.size() < wanted; ++attempt) {
            // With the kit as the only component the range below would be empty, and between()
            // would still return 1, a position that is no component.
            if (components < 2)
                break;
            const int candidate = between(1, components - 1);
            if (m_sheets[size_t(candidate)].domain == sheet.domain
                && std::find(sheet.components.begin(), sheet.components.end(), candidate) == sheet.components.end())
                sheet.components.push_back(candidate);
        }
    }

    void planDetails(Sheet &sheet)
    {
        // The second draw happens only when the first misses: about 80 percent get factor 1, the
        // others 10, 12 or 100.
        sheet.factor = chance(80) ? 1 : std::array{10.0, 12.0, 100.0}[size_t(below(3))];
        if (chance(sheet.component ? 40 : 25)) {
            const int count = between(1, 2);
            for (int k = 0; k < count; ++k) {
                const AlternativeUnit &unit = pick(kAlternativeUnits);
                // Compares the texts, not the pointers. A repeated unit, or the sheet's own, is
                // left out without a replacement, so count is an upper limit.
                const bool repeated = std::any_of(sheet.alternativeUnits.begin(), sheet.alternativeUnits.end(),
                                                  [&](const AlternativeUnit &u) { return qstrcmp(u.unit, unit.unit) == 0; });
                if (!repeated && text(unit.unit) != sheet.unit)
                    sheet.alternativeUnits.push_back(unit);
            }
        }
        if (chance(sheet.component ? 20 : 40)) {
            const int count = sheet.component ? between(1, 2) : between(2, 4);
            // Draws until the colours are distinct. This ends because at most four are wanted and
            // the table has more.
            while (int(sheet.colours.size()) < count) {
                const int colour = 1 + below(int(std::size(kColours)));
                if (std::find(sheet.colours.begin(), sheet.colours.end(), colour) == sheet.colours.end())
                    sheet.colours.push_back(colour);
            }
        }
        for (int p = 0; p < int(std::size(kProcesses)); ++p) {
            const bool packing = p == int(std::size(kProcesses)) - 1;
            // Finished products get the packing step without a draw and components do not get it.
            // The other steps that fit the domain are taken at 45 percent, and steps of other
            // domains cost no draw.
            if ((kProcesses[p].domains & sheet.domain) && (packing ? !sheet.component : chance(45)))
                sheet.processes.push_back(p + 1);
        }
        sheet.document = chance(8);
    }

    // ------------------------------------------------------------ sheets
    void writeSheet(Sheet &sheet)
    {
        // A new sheet takes its key as its code, as the sheet list does.
        sheet.id = m_sheetKeys.next();
        // The key is padded to six digits, so sheet 42 points to a file named FT-000042.pdf. Only
        // sheets with a document have a path.
        const QString path = sheet.document
                                 ? QStringLiteral("\\\\srv-engenharia\\fichas\\FT-%1.pdf").arg(sheet.id, 6, 10, QLatin1Char('0'))
                                 : QString();
        // About a quarter of the sheets with colours name their first one in the row itself; the
        // others store NULL.
        const QVariant colour = !sheet.colours.empty() && chance(25) ? QVariant(sheet.colours.front()) : QVariant();
        const QVariant document = sheet.document
                                      ? QVariant(pdfDocument(QStringLiteral("Ficha Técnica %1").arg(sheet.id), sheet.description))
                                      : QVariant();
        // The key goes in twice, as the id and as the code. Components are marked C and finished
        // products P.
        m_rows.add(DemoRows::Sheets, {sheet.id, sheet.id, sheet.component ? QStringLiteral("C") : QStringLiteral("P"),
                                      sheet.description, sheet.unit, sheet.factor,
                                      path.isEmpty() ? QVariant() : QVariant(path), document, colour});
    }

    // Needs the key that writeSheet() assigned. The values of a braced list are evaluated from
    // left to right, so keys and draws happen in column order; passing them as ordinary function
    // arguments would lose that guarantee.
    void writeSheetDetails(const Sheet &sheet)
    {
        for (const AlternativeUnit &unit : sheet.alternativeUnits)
            m_rows.add(DemoRows::SheetUnits, {m_sheetUnitKeys.next(), sheet.id, text(unit.unit), unit.factor});
        for (int colour : sheet.colours)
            m_rows.add(DemoRows::SheetColours, {m_sheetColourKeys.next(), sheet.id, colour});
        // The draws in the order of the columns.
        for (int k = 0; k < int(sheet.processes.size()); ++k)
            m_rows.add(DemoRows::SheetProcesses,
                       {m_sheetProcessKeys.next(), sheet.id, sheet.processes[size_t(k)], chance(30) ? 1 : 0,
                        !sheet.components.empty() && chance(30) ? 1 : 0, !sheet.colours.empty() && chance(40) ? 1 : 0,
                        chance(40) ? 1 : 0, k + 1});
    }

    // ------------------------------------------------------------ items
    std::vector<int> familiesFor(const Sheet &sheet, bool packaging) const
    {
        std::vector<int> families;
        for (int f = 0; f < int(std::size(kFamilies)); ++f) {
            const int domains = kFamilies[f].domains;
            // Packaging is 8 and AnyDomain 7, so the two share no bit. A furniture sheet (1) takes
            // a family marked Furniture | Lighting (5), since 5 & 1 is not zero; packaging
            // materials come only with packaging set.
            if (packaging ? domains == Packaging : (domains & sheet.domain) && domains != Packaging)
                families.push_back(f);
        }
        return families;
    }

    // Returns an index into m_materials, not a code, or -1 for an empty family.
    int randomMaterialOf(int family)
    {
        const std::vector<int> &materials = m_byFamily[size_t(family)];
        return materials.empty() ? -1 : materials[size_t(below(int(materials.size())))];
    }

    // Builds the list with groups first, then components, materials and packaging. Parents are
    // positions in this list and groups stand at the front, so a parent precedes its children, as
    // writeItems() requires.
    std::vector<Item> planItems(const Sheet &sheet, int sheetIndex)
    {
        std::vector<Item> items;
        // Recognised by position: the kit has no groups and contains packaging materials only.
        const bool kit = sheetIndex == 0;
        const int groups = kit ? 0 : sheet.component ? std::array{0, 0, 1, 1, 2}[size_t(below(5))]
                                                     : std::array{0, 1, 1, 2, 2, 3}[size_t(below(6))];
        std::vector<const char *> titles;
        for (const NamedInDomain &entry : kGroups)
            if (entry.domain & sheet.domain)
                titles.push_back(entry.name);
        for (int g = 0; g < groups && !titles.empty(); ++g) {
            const int at = below(int(titles.size()));
            items.push_back({'G', -1, -1, -1, text(titles[size_t(at)]), 0});
            // Removing the title prevents two main groups of the same name in a sheet; the loop
            // ends early when none is left.
            titles.erase(titles.begin() + at);
            // The size is read before the insertion, so the parent is the group just added: a
            // first group at 0 gets its subgroup at position 1 with parent 0.
            if (chance(25))
                items.push_back({'G', int(items.size()) - 1, -1, -1, text(pick(kSubgroups)), 0});
        }
        // Fixed before other kinds of item are added, so placement() can only choose groups and
        // subgroups.
        const int groupCount = int(items.size());
        // Gives -1 for the top level, else a random group. With groups present, placement(75)
        // leaves about three of four at the top; without groups it costs no draw.
        auto placement = [&](int topPercent) { return groupCount == 0 || chance(topPercent) ? -1 : below(groupCount); };
        for (int component : sheet.components)
            items.push_back({'C', placement(75), -1, component, QString(), 0});
        const std::vector<int> families = familiesFor(sheet, kit);
        const int materials = kit ? between(3, 5) : sheet.component ? between(2, 6) : between(3, 9);
        for (int k = 0; k < materials; ++k) {
            const int material = randomMaterialOf(families[size_t(below(int(families.size())))]);
            if (material >= 0)
                items.push_back({'M', placement(50), material, -1, QString(), 0});
        }
        // Finished products get one packaging material at the top level. The index cannot be -1,
        // as writeMaterials() leaves no family empty.
        if (!sheet.component) {
            const std::vector<int> packing = familiesFor(sheet, true);
            items.push_back({'M', -1, randomMaterialOf(packing[size_t(below(int(packing.size())))]), -1, QString(), 0});
        }
        return items;
    }

    // Measured units get fractions in a range that suits the unit; counted ones, such as PC and
    // PAR, get whole numbers.
    double quantityFor(const QString &unit)
    {
        if (unit == QLatin1String("KG"))
            return amount(0.05, 8, 3);
        if (unit == QLatin1String("M"))
            return amount(0.2, 6, 2);
        if (unit == QLatin1String("M2") || unit == QLatin1String("L") || unit == QLatin1String("RL"))
            return amount(0.02, 3.5, 3);
        if (unit == QLatin1String("M3"))
            return amount(0.01, 0.5, 3);
        if (unit == QLatin1String("PAR"))
            return between(1, 4);
        return between(1, 12);
    }

    void writeItems(const Sheet &sheet, int sheetIndex)
    {
        std::vector<Item> items = planItems(sheet, sheetIndex);
        // Counts material items only; groups and components leave the sequence column NULL.
        int sequence = 0;
        for (Item &item : items) {
            item.id = m_itemKeys.next();
            // The parent's key exists already because it stands earlier in the list. If a group
            // got key 500, the items under it store 500; an item at the top level passes 0, which
            // becomes NULL.
            const qint64 parent = item.parent >= 0 ? items[size_t(item.parent)].id : 0;
            if (item.tipo == 'G')
                writeGroup(sheet, item, parent);
            else if (item.tipo == 'C')
                writeComponentItem(sheet, item, parent);
            else
                writeMaterialItem(sheet, item, parent, ++sequence);
        }
    }

    // An item row with the values every kind of item starts from.
    static std::vector<QVariant> itemRow(const Sheet &sheet, const Item &item, qint64 parent)
    {
        // Starts as a row of invalid QVariants, which are NULL, so the writers below set only the
        // columns their kind of item uses and replace defaults where they differ.
        std::vector<QVariant> row(DemoRows::ItemColumnCount);
        row[DemoRows::ItemId] = item.id;
        row[DemoRows::ItemSheet] = sheet.id;
        row[DemoRows::ItemTipo] = QString(QLatin1Char(item.tipo));
        row[DemoRows::ItemParent] = nullable(parent);
        row[DemoRows::ItemQuantidade] = 0;
        row[DemoRows::ItemTipoConsumoPrevisto] = QStringLiteral("F");
        row[DemoRows::ItemConsumoReal] = 0;
        row[DemoRows::ItemTipoConsumoReal] = QStringLiteral("F");
        row[DemoRows::ItemEspecie] = QStringLiteral("E");
        row[DemoRows::ItemTipoEmbalagem] = QStringLiteral("P");
        row[DemoRows::ItemFormaConsumo] = QStringLiteral("R");
        row[DemoRows::ItemAlteracaoProducao] = 0;
        row[DemoRows::ItemGeraItemSubOp] = 0;
        return row;
    }

    // Chooses among the sheet's own processes, so an item does not name a step the sheet lacks.
    // NULL means no process; a sheet without processes costs no draw.
    QVariant randomProcess(const Sheet &sheet, int percent)
    {
        if (sheet.processes.empty() || !chance(percent))
            return QVariant();
        return sheet.processes[size_t(below(int(sheet.processes.size())))];
    }

    void writeGroup(const Sheet &sheet, const Item &item, qint64 parent)
    {
        std::vector<QVariant> row = itemRow(sheet, item, parent);
        row[DemoRows::ItemDescricao] = item.description;
        m_rows.add(DemoRows::Items, std::move(row));
    }

    void writeComponentItem(const Sheet &sheet, const Item &item, qint64 parent)
    {
        const Sheet &component = m_sheets[size_t(item.component)];
        QString unit = component.unit;
        // The unit is one the component itself is kept in: its main unit, or about four times in
        // ten one of its alternative units if it has any.
        if (!component.alternativeUnits.empty() && chance(40))
            unit = text(component.alternativeUnits[size_t(below(int(component.alternativeUnits.size())))].unit);
        const double quantity = between(1, 4);
        std::vector<QVariant> row = itemRow(sheet, item, parent);
        row[DemoRows::ItemComponent] = component.id;
        row[DemoRows::ItemUnit] = unit;
        row[DemoRows::ItemQuantidade] = quantity;
        // The same figure as the planned quantity; unlike a material, a component gets no loss.
        row[DemoRows::ItemConsumoReal] = quantity;
        row[DemoRows::ItemTipoConsumoReal] = chance(85) ? QStringLiteral("F") : QStringLiteral("U");
        row[DemoRows::ItemProcesso] = randomProcess(sheet, 50);
        row[DemoRows::ItemEspecie] = QStringLiteral("M");
        m_rows.add(DemoRows::Items, std::move(row));
    }

    void writeMaterialItem(const Sheet &sheet, const Item &item, qint64 parent, int sequence)
    {
        const Material &material = m_materials[size_t(item.material)];
        const MaterialFamily &family = kFamilies[material.family];
        const double quantity = quantityFor(material.unit);
        // Pieces and pairs are counted whole and have no loss; other units lose up to 8 percent.
        const double loss = material.unit == QLatin1String("PC") || material.unit == QLatin1String("PAR")
                                ? 0
                                : amount(0, 0.08, 3);
        // A substitute must be another material of the same family, so one alone is not enough.
        // The chance stands first and is drawn whatever the size of the family.
        const bool substitutable = chance(20) && m_byFamily[size_t(material.family)].size() > 1;
        const bool onProductionEntry = chance(20);
        const int realRoll = below(10);
        // The draws in the order they have always been made: the same seed, the same data.
        std::vector<QVariant> row = itemRow(sheet, item, parent);
        row[DemoRows::ItemMaterial] = material.code;
        row[DemoRows::ItemUnit] = material.unit;
        row[DemoRows::ItemQuantidade] = quantity;
        row[DemoRows::ItemTipoConsumoPrevisto] = chance(85) ? QStringLiteral("F") : QStringLiteral("U");
        // Planned quantity plus loss, rounded to four decimals: 1.235 with a loss of 0.037 gives
        // 1.280695 and is stored as 1.2807.
        row[DemoRows::ItemConsumoReal] = std::round(quantity * (1 + loss) * 10000) / 10000;
        // Rolls 0 to 7 give F, 8 gives U and 9 gives P.
        row[DemoRows::ItemTipoConsumoReal] =
            realRoll < 8 ? QStringLiteral("F") : realRoll == 8 ? QStringLiteral("U") : QStringLiteral("P");
        row[DemoRows::ItemProcesso] = randomProcess(sheet, 70);
        if (!sheet.colours.empty() && chance(15))
            row[DemoRows::ItemCor] = sheet.colours[size_t(below(int(sheet.colours.size())))];
        row[DemoRows::ItemEspecie] = QString(QLatin1Char(family.especie));
        // Only packaging materials can get S, and only they cost this draw.
        row[DemoRows::ItemTipoEmbalagem] = family.especie == 'E' && chance(40) ? QStringLiteral("S") : QStringLiteral("P");
        row[DemoRows::ItemFormaConsumo] = onProductionEntry ? QStringLiteral("P") : QStringLiteral("R");
        row[DemoRows::ItemAlteracaoProducao] = substitutable ? 1 : 0;
        // Set only when the item has substitutes and is not consumed on production entry, and then
        // in about half the cases.
        row[DemoRows::ItemGeraItemSubOp] = substitutable && !onProductionEntry && chance(50) ? 1 : 0;
        row[DemoRows::ItemSequencia] = sequence;
        // The row is moved away, so nothing below may read it. The rows that depend on the item
        // use item.id and are added after it.
        m_rows.add(DemoRows::Items, std::move(row));
        if (substitutable)
            writeSubstitutes(item, material);
        if (family.byColour && !sheet.colours.empty() && chance(50))
            writeItemColours(sheet, item, material);
    }

    void writeSubstitutes(const Item &item, const Material &material)
    {
        const std::vector<int> &candidates = m_byFamily[size_t(material.family)];
        // One less than the family's size, since the material cannot replace itself: a family of
        // two allows one substitute.
        const int wanted = std::min(between(1, 3), int(candidates.size()) - 1);
        std::vector<qint64> chosen;
        // Draws may repeat, so the tries stop at 12, and the item may get fewer substitutes than
        // wanted.
        for (int attempt = 0; int(chosen.size()) < wanted && attempt < 12; ++attempt) {
            const qint64 code = m_materials[size_t(candidates[size_t(below(int(candidates.size())))])].code;
            if (code != material.code && std::find(chosen.begin(), chosen.end(), code) == chosen.end())
                chosen.push_back(code);
        }
        for (qint64 code : chosen)
            m_rows.add(DemoRows::Substitutes, {m_substituteKeys.next(), item.id, code});
    }

    void writeItemColours(const Sheet &sheet, const Item &item, const Material &material)
    {
        // One row for each colour of the sheet. The material is drawn anew from the same family,
        // so two colours may share one, and it may equal the item's own.
        for (int colour : sheet.colours)
            m_rows.add(DemoRows::ItemColours, {m_itemColourKeys.next(), item.id, colour,
                                               m_materials[size_t(randomMaterialOf(material.family))].code});
    }

    // ------------------------------------------------------------ products
    QString productVariant(const Sheet &sheet, int k) const
    {
        // The remainder starts over when there are more products than colours. With colours 3 and
        // 7, k = 2 returns to the first, code 3, which is entry 2 of kColours.
        if (!sheet.colours.empty())
            return text(kColours[sheet.colours[size_t(k) % sheet.colours.size()] - 1]);
        if (sheet.domain == Textile)
            return QStringLiteral("Tam. ") + text(kSizes[size_t(k) % std::size(kSizes)]);
        // Counts up from A: k = 0, 1 and 2 give A, B and C.
        return QStringLiteral("Versão ") + QChar(u'A' + k);
    }

    // Makes the last draws of the run, so a change here leaves the sheets and items of a given
    // seed as they are.
    void writeProducts()
    {
        qint64 code = 100000;
        for (const Sheet &sheet : m_sheets) {
            // About one component in ten is also sold as a spare part; a finished product has up
            // to three variants, or none.
            const int count = sheet.component ? (chance(10) ? 1 : 0) : std::array{0, 1, 1, 1, 2, 2, 3}[size_t(below(7))];
            for (int k = 0; k < count; ++k) {
                const QString description = sheet.component
                                                ? QStringLiteral("Reposição - ") + sheet.description
                                                : sheet.description + QStringLiteral(" - ") + productVariant(sheet, k);
                // Incremented before use, so the first product has the code 100001.
                m_rows.add(DemoRows::Products, {++code, description, sheet.id});
            }
        }
    }

    DemoOptions m_options;
    std::mt19937 m_random;
    std::vector<Material> m_materials;
    // Outer index: position in kFamilies; inner values: indexes into m_materials.
    std::vector<std::vector<int>> m_byFamily;
    // The order must stay fixed after planning, because components and items refer to positions in
    // it.
    std::vector<Sheet> m_sheets;
    DemoRows m_rows;
    DemoKeys m_sheetKeys;
    DemoKeys m_itemKeys;
    DemoKeys m_sheetUnitKeys;
    DemoKeys m_sheetColourKeys;
    DemoKeys m_sheetProcessKeys;
    DemoKeys m_substituteKeys;
    DemoKeys m_itemColourKeys;
};

} // namespace

void loadDemo(Database &db, const DemoOptions &options)
{
    // Built before the transaction starts and still alive when it has ended. If run() throws, its
    // rows are undone; with a transaction already open, the work is held by a savepoint in it.
    DemoGenerator generator(db, options);
    korva::schema::runInOneTransaction(db, [&] { generator.run(); });
}

} // namespace korva::demo
