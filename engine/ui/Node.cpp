/*
 * Counts text in code points and UTF-8 bytes and cuts it to limits on either. CutToLimits returns
 * text that fits unchanged; otherwise it adds up whole graphemes until one would pass a limit, so
 * no visible character is split.
 */
#include "engine/ui/Node.h"

#include <QTextBoundaryFinder>

namespace omb::ui {

namespace {

struct Size {
    int chars = 0;
    int bytes = 0;
};

// Code points and UTF-8 bytes of a piece of text; a lone surrogate counts as the three bytes of
// the replacement character it is encoded as.
Size Measure(QStringView text) {
    Size size;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        ++size.chars;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            size.bytes += 4;
            ++i;
        } else if (c < 0x80) {
            size.bytes += 1;
        } else if (c < 0x800) {
            size.bytes += 2;
        } else {
            size.bytes += 3;
        }
    }
    return size;
}

}  // namespace

int CharacterCount(QStringView text) {
    return Measure(text).chars;
}

QString CutToLimits(const QString& text, int maxChars, int maxBytes) {
    const auto fits = [maxChars, maxBytes](const Size& s) {
        // A limit of zero or less means no limit.
        return (maxChars <= 0 || s.chars <= maxChars) && (maxBytes <= 0 || s.bytes <= maxBytes);
    };
    if (fits(Measure(text))) return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    Size used;
    qsizetype cut = 0;
    // toNextBoundary returns -1 once the end is passed, which ends the loop.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        const Size piece = Measure(QStringView(text).sliced(cut, next - cut));
        const Size total{used.chars + piece.chars, used.bytes + piece.bytes};
        // With maxBytes 5, "ab" and a 4-byte emoji stop here at 2 + 4 = 6 and yield "ab". If the
        // first grapheme is already too big, the result is empty.
        if (!fits(total)) break;
        used = total;
        cut = next;
    }
    return text.left(cut);
}

}  // namespace omb::ui
