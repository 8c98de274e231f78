/*
 * Packs a row's cells into one raw block and manages the lifetime of what they hold. The tag byte
 * of a column decides how its eight payload bytes are read, so setters first release the old
 * payload, then store the new one, then set the tag. Dates and boxed variants belong to the row
 * and are copied deeply; text and byte cells are bare pointers into the RowStore, so even a copied
 * row depends on that store. A flag in the count word tells whether the block itself is freed.
 */
#include "RowValues.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace korva::db {

namespace {

// A RowStore entry: the byte count, then the bytes.
QByteArrayView entryBytes(const char *entry)
{
    // Entries are packed without alignment, so the count is copied out rather than read through a
    // quint32 pointer.
    quint32 size;
    std::memcpy(&size, entry, sizeof size);
    return QByteArrayView(entry + sizeof(quint32), qsizetype(size));
}

const QDateTime &dateAt(const char *payload)
{
    return *std::launder(reinterpret_cast<const QDateTime *>(payload));
}

} // namespace

void RowValues::format(char *block, int columns, quint32 flags)
{
    // The count and the ownership flag share one word; size() masks the flag off. With 5 columns
    // the tags take bytes 4 to 8, payloads start at 16 and the block is 56 bytes.
    store<quint32>(block, quint32(columns) | flags);
    std::memset(block + sizeof(quint32), 0, size_t(columns)); // every column null; a null's payload is never read
}

char *RowValues::allocate(int columns)
{
    char *block = static_cast<char *>(std::malloc(bytesFor(columns)));
    if (!block)
        throw std::bad_alloc();
    format(block, columns, 0);
    return block;
}

RowValues::RowValues(int columns) : m_block(allocate(columns)) {}

RowValues::RowValues(int columns, void *memory) : m_block(static_cast<char *>(memory))
{
    format(m_block, columns, borrowedFlag);
}

RowValues::RowValues(const RowValues &other)
{
    if (other.isEmpty())
        return;
    // size() comes without the borrowed flag, so the copy owns its block even when the source sits
    // in a store.
    m_block = allocate(other.size());
    for (int i = 0; i < other.size(); ++i)
        copyCell(i, other);
}

RowValues &RowValues::operator=(const RowValues &other)
{
    if (this == &other)
        return *this;
    // Cells can be replaced in place only when both blocks have the same column count; otherwise a
    // full copy is made and its block taken over.
    if (other.isEmpty() || isEmpty() || size() != other.size()) {
        RowValues copy(other);
        return *this = std::move(copy);
    }
    for (int i = 0; i < size(); ++i) {
        release(i);
        copyCell(i, other);
    }
    return *this;
}

RowValues &RowValues::operator=(RowValues &&other) noexcept
{
    if (this != &other) {
        destroy();
        // The ownership flag lives in the block, so it moves along with the pointer.
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

RowValues::~RowValues()
{
    destroy();
}

void RowValues::destroy()
{
    if (!m_block)
        return;
    // Cells are released in a borrowed block too, since dates and boxed variants hold resources of
    // their own. This must precede the free, as the tags are in the block.
    for (int i = 0; i < size(); ++i)
        release(i);
    if (!(load<quint32>(m_block) & borrowedFlag))
        std::free(m_block);
    m_block = nullptr;
}

void RowValues::copyCell(int column, const RowValues &from)
{
    // The whole tag byte is copied, which carries the "large object changed" flag along with the
    // kind.
    tags()[column] = from.tags()[column];
    const char *source = from.payload(column);
    char *target = payload(column);
    switch (from.kind(column)) {
    case Kind::DateTime:
        new (target) QDateTime(dateAt(source));
        break;
    case Kind::Boxed:
        store(target, new QVariant(*load<const QVariant *>(source)));
        break;
    case Kind::Null:
        break;
    default:
        // Numbers are copied by value; for texts and bytes only the pointer is copied, which the
        // row doesn't own.
        std::memcpy(target, source, 8);
        break;
    }
}

void RowValues::release(int column)
{
    char *p = payload(column);
    switch (kind(column)) {
    case Kind::DateTime:
        std::launder(reinterpret_cast<QDateTime *>(p))->~QDateTime();
        break;
    case Kind::Boxed:
        delete load<QVariant *>(p);
        break;
    default:
        break;
    }
    // Marking the cell null keeps a later release from destroying the same payload twice; setKind
    // leaves the blob flag as it was.
    setKind(column, Kind::Null);
}

bool RowValues::boxedIsNull(int column) const
{
    return load<const QVariant *>(payload(column))->isNull();
}

QVariant RowValues::value(int column) const
{
    const char *p = payload(column);
    switch (kind(column)) {
    case Kind::Null:
        break;
    case Kind::Integer:
        return QVariant(qlonglong(load<qint64>(p)));
    case Kind::Real:
        return QVariant(load<double>(p));
    case Kind::SharedText:
        return QVariant(*load<const QString *>(p));
    case Kind::Utf8Text:
        return QVariant(QString::fromUtf8(entryBytes(load<const char *>(p))));
    case Kind::Bytes:
        return QVariant(entryBytes(load<const char *>(p)).toByteArray());
    case Kind::DateTime:
        return QVariant(dateAt(p));
    case Kind::Boxed:
        return *load<const QVariant *>(p);
    }
    return QVariant();
}

QVariant RowValues::convertedValue(int column, FieldKind fieldKind) const
{
    if (kind(column) == Kind::Integer && fieldKind == FieldKind::Integer)
        return QVariant(qlonglong(load<qint64>(payload(column))));
    return valueOfKind(value(column), fieldKind);
}

QAnyStringView RowValues::textView(int column) const
{
    const char *p = payload(column);
    switch (kind(column)) {
    case Kind::SharedText:
        return QAnyStringView(*load<const QString *>(p));
    case Kind::Utf8Text: {
        const QByteArrayView bytes = entryBytes(load<const char *>(p));
        return QUtf8StringView(bytes.data(), bytes.size());
    }
    case Kind::Boxed: {
        const QVariant *boxed = load<const QVariant *>(p);
        // Only a boxed QString can be viewed in place; the view points into the variant and ends
        // with it.
        if (boxed->typeId() == QMetaType::QString)
            return QAnyStringView(*static_cast<const QString *>(boxed->constData()));
        break;
    }
    default:
        break;
    }
    return {};
}

void RowValues::set(int column, const QVariant &value)
{
    if (!value.isValid()) {
        setNull(column);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
        setInteger(column, value.toLongLong());
        return;
    case QMetaType::Double:
        setReal(column, value.toDouble());
        return;
    case QMetaType::QDateTime:
        release(column);
        new (payload(column)) QDateTime(value.toDateTime());
        setKind(column, Kind::DateTime);
        return;
    default:
        // Strings set by a caller land here as well, because the row can't add entries to the
        // store.
        release(column);
        store(payload(column), new QVariant(value));
        setKind(column, Kind::Boxed);
        return;
    }
}

void RowValues::setNull(int column)
{
    release(column);
}

void RowValues::setInteger(int column, qint64 value)
{
    release(column);
    store(payload(column), value);
    setKind(column, Kind::Integer);
}

void RowValues::setReal(int column, double value)
{
    release(column);
    store(payload(column), value);
    setKind(column, Kind::Real);
}

void RowValues::setBlobModified(int column, bool on)
{
    // The flag is the top bit and the kind the low four, so a Boxed tag of 0x06 becomes 0x86 and
    // back without touching the value.
    if (on)
        tags()[column] |= blobFlag;
    else
        tags()[column] &= quint8(~blobFlag);
}

void RowValues::clearBlobModified()
{
    for (int i = 0; i < size(); ++i)
        setBlobModified(i, false);
}

} // namespace korva::db
