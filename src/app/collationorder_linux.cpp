// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/collationorder.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Qt's collator on Linux is ICU's, opened for the locale's BCP 47 name with
// these attributes. Its sort keys would do, but each QCollatorSortKey is two
// allocations of its own: at 1,000,000 paths they took 150 MB and half the
// sort's time. The same collator's keys from ICU itself order alike.
struct Collator {
    UCollator *handle = nullptr;

    explicit Collator(const QCollator &collator)
    {
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray name = collator.locale().bcp47Name().replace(u'-', u'_').toLatin1();
        handle = ucol_open(name.constData(), &status);
        if (U_FAILURE(status)) {
            close();
            return;
        }
        const auto on = [](bool yes) { return yes ? UCOL_ON : UCOL_OFF; };
        ucol_setAttribute(handle, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(handle, UCOL_STRENGTH,
                          collator.caseSensitivity() == Qt::CaseSensitive ? UCOL_DEFAULT_STRENGTH
                                                                          : UCOL_SECONDARY,
                          &status);
        ucol_setAttribute(handle, UCOL_NUMERIC_COLLATION, on(collator.numericMode()), &status);
        ucol_setAttribute(handle, UCOL_ALTERNATE_HANDLING,
                          collator.ignorePunctuation() ? UCOL_SHIFTED : UCOL_NON_IGNORABLE,
                          &status);
        if (U_FAILURE(status))
            close();
    }
    ~Collator() { close(); }
    Collator(const Collator &) = delete;
    Collator &operator=(const Collator &) = delete;

    void close()
    {
        if (handle)
            ucol_close(handle);
        handle = nullptr;
    }
};

// The keys, each ending in a NUL and holding no other, packed into blocks.
class SortKeys {
public:
    const char *add(const UCollator *collator, QStringView text)
    {
        const auto *units = reinterpret_cast<const UChar *>(text.utf16());
        const auto length = int32_t(text.size());
        int32_t size = ucol_getSortKey(collator, units, length, m_free, int32_t(m_room));
        if (size > m_room) {
            newBlock(size);
            size = ucol_getSortKey(collator, units, length, m_free, int32_t(m_room));
        }
        const char *key = reinterpret_cast<const char *>(m_free);
        m_free += size;
        m_room -= size;
        return key;
    }

private:
    void newBlock(qsizetype atLeast)
    {
        constexpr qsizetype blockSize = 1024 * 1024;
        m_room = std::max(blockSize, atLeast);
        m_blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(size_t(m_room)));
        m_free = m_blocks.back().get();
    }

    std::vector<std::unique_ptr<uint8_t[]>> m_blocks;
    uint8_t *m_free = nullptr;
    qsizetype m_room = 0;
};

} // namespace

// The keys of the texts, in the texts' order, and the blocks they are in.
struct CollationKeys::Keys {
    std::vector<SortKeys> blocks;
    std::vector<const char *> of;
};

CollationKeys::CollationKeys() = default;
CollationKeys::~CollationKeys() = default;
CollationKeys::CollationKeys(CollationKeys &&) noexcept = default;
CollationKeys &CollationKeys::operator=(CollationKeys &&) noexcept = default;

qsizetype CollationKeys::size() const
{
    return d ? qsizetype(d->of.size()) : 0;
}

void CollationKeys::clear()
{
    d.reset();
}

void CollationKeys::append(CollationKeys &&other)
{
    if (!other.d)
        return;
    if (!d) {
        d = std::move(other.d);
        return;
    }
    d->of.insert(d->of.end(), other.d->of.begin(), other.d->of.end());
    std::move(other.d->blocks.begin(), other.d->blocks.end(), std::back_inserter(d->blocks));
    other.clear();
}

void CollationKeys::arrange(const QList<qsizetype> &order)
{
    if (!d)
        return;
    std::vector<const char *> arranged;
    arranged.reserve(size_t(order.size()));
    for (const qsizetype i : order)
        arranged.push_back(d->of[size_t(i)]);
    d->of = std::move(arranged);
}

QList<qsizetype> collationOrder(const QCollator &collator, qsizetype count, const TextOf &textOf,
                                qsizetype sortedRun, CollationKeys *kept)
{
    // Under the C locale Qt compares code points, as ICU does not.
    const Collator icu(collator);
    if (!icu.handle || collator.locale().language() == QLocale::C) {
        if (kept)
            kept->clear();
        return orderByComparison(collator, count, textOf, sortedRun);
    }
    CollationKeys made;
    CollationKeys &keys = kept ? *kept : made;
    if (!keys.d || keys.size() > count)
        keys.d = std::make_unique<CollationKeys::Keys>();
    std::vector<const char *> &keyOf = keys.d->of;
    SortKeys &block = keys.d->blocks.emplace_back();
    keyOf.reserve(size_t(count));
    QString scratch;
    for (qsizetype i = keys.size(); i < count; ++i)
        keyOf.push_back(block.add(icu.handle, textOf(i, scratch)));
    // The index settles the ties of the same text: no need for a stable
    // sort and the buffer it takes.
    QString first, second;
    QList<qsizetype> order = arrangedOrder(count, sortedRun, [&](qsizetype a, qsizetype b) {
        const int byKey = std::strcmp(keyOf[size_t(a)], keyOf[size_t(b)]);
        return byKey != 0 ? byKey < 0 : exactlyBefore(a, textOf(a, first), b, textOf(b, second));
    });
    if (kept)
        kept->arrange(order);
    return order;
}
