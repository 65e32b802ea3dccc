// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/pathbytes.h"

#include <algorithm>

namespace {

// The default range 0x80–0xBF is any continuation byte; the second byte after E0, ED, F0 or F4
// gets a narrower range.
bool isContinuation(uchar byte, uchar low = 0x80, uchar high = 0xBF)
{
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at the start of bytes, 0 when
// there is none: no overlong forms, no encoded surrogates, nothing past
// U+10FFFF.
qsizetype sequenceLength(const uchar *bytes, qsizetype available)
{
    const uchar lead = bytes[0];
    const auto next = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) {
        // Checks the bounds first, so a sequence cut short at the end of the bytes gives 0 and its
        // lead byte is escaped.
        return i < available && isContinuation(bytes[i], low, high);
    };
    if (lead < 0x80)
        return 1;
    // C0 and C1 are never leads: they could only start an overlong two-byte spelling of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return next(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0 the second byte must be at least A0, or the value would be below U+0800
        // (overlong); after ED at most 9F, which keeps out the surrogates U+D800–U+DFFF.
        const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
        const uchar high = lead == 0xED ? 0x9F : 0xBF;
        return next(1, low, high) && next(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0 the second byte must be at least 90, or the value would fit in three bytes;
        // after F4 at most 8F, which stops at U+10FFFF.
        const uchar low = lead == 0xF0 ? 0x90 : 0x80;
        const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
        return next(1, low, high) && next(2) && next(3) ? 4 : 0;
    }
    return 0;
}

char32_t codePoint(const uchar *bytes, qsizetype length)
{
    // Indexed by the sequence length, which sequenceLength has already made 1 to 4. For C3 A9:
    // 0xC3 & 0x1F is 0x03, then 0x03 << 6 | 0x29 gives U+00E9.
    constexpr uchar leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = bytes[0] & leadBits[length];
    for (qsizetype i = 1; i < length; ++i)
        value = value << 6 | (bytes[i] & 0x3F);
    return value;
}

// Writes 1 to 4 bytes, chosen by the value's size; it does no checking, since encodeInto passes
// only non-surrogate units or joined pairs.
char *putCodePoint(char32_t value, char *out)
{
    const auto put = [&out](char32_t byte) { *out++ = char(byte); };
    if (value < 0x80) {
        put(value);
    } else if (value < 0x800) {
        put(0xC0 | value >> 6);
        put(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        put(0xE0 | value >> 12);
        put(0x80 | (value >> 6 & 0x3F));
        put(0x80 | (value & 0x3F));
    } else {
        put(0xF0 | value >> 18);
        put(0x80 | (value >> 12 & 0x3F));
        put(0x80 | (value >> 6 & 0x3F));
        put(0x80 | (value & 0x3F));
    }
    return out;
}

} // namespace

QString PathBytes::decode(QByteArrayView bytes)
{
    // Every byte gives at most one UTF-16 unit, a four-byte sequence two.
    QString path(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(path.data());
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (in[i] < 0x80) {
            *out++ = in[i++];
            continue;
        }
        const qsizetype length = sequenceLength(in + i, size - i);
        if (length == 0) {
            *out++ = char16_t(0xDC00 + in[i++]);
            continue;
        }
        const char32_t value = codePoint(in + i, length);
        if (value >= 0x10000) {
            *out++ = QChar::highSurrogate(value);
            *out++ = QChar::lowSurrogate(value);
        } else {
            *out++ = char16_t(value);
        }
        i += length;
    }
    // Shrinks the string to the units actually written; multi-byte sequences leave part of the
    // buffer unused.
    path.truncate(out - reinterpret_cast<const char16_t *>(path.constData()));
    return path;
}

char *PathBytes::encodeInto(QStringView path, char *out)
{
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = path[i].unicode();
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (!QChar::isSurrogate(unit)) {
            out = putCodePoint(unit, out);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && path[i + 1].isLowSurrogate()) {
            out = putCodePoint(QChar::surrogateToUcs4(unit, path[i + 1].unicode()), out);
            ++i;
        } else if (isEscape(unit)) {
            *out++ = char(unit - 0xDC00);
        } else {
            // A lone surrogate no decoding made (a pasted mask) has no bytes
            // of its own; it is written as the U+FFFD it is shown as.
            out = putCodePoint(QChar::ReplacementCharacter, out);
        }
    }
    return out;
}

QByteArray PathBytes::encode(QStringView path)
{
    // Without a surrogate there is no escape and no pair: Qt's own encoder
    // is several times faster over a long export.
    if (std::none_of(path.begin(), path.end(), [](QChar c) { return c.isSurrogate(); }))
        return path.toUtf8();
    // A UTF-16 unit needs at most three bytes, and a surrogate pair needs four bytes for two
    // units, so three bytes per unit is always enough.
    QByteArray bytes(maxEncodedSize(path.size()), Qt::Uninitialized);
    bytes.truncate(encodeInto(path, bytes.data()) - bytes.constData());
    return bytes;
}

QString PathBytes::displayed(const QString &path)
{
    const auto surrogate =
        std::find_if(path.begin(), path.end(), [](QChar c) { return c.isSurrogate(); });
    // A path without any surrogate is given back unchanged.
    if (surrogate == path.end())
        return path;
    QString shown = path;
    // Starts at the first surrogate, since nothing before it can be lone, and judges each unit
    // against the unchanged path.
    for (qsizetype i = surrogate - path.begin(); i < shown.size(); ++i) {
        if (isLoneSurrogate(path, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

bool PathBytes::isLoneSurrogate(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    // A high surrogate at the very end has no partner; likewise a low surrogate at index 0.
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}
