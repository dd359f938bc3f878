/*
 * Checks the Windows-1250 helpers against Qt's own converter byte by byte, checks that every
 * non-NUL byte survives a conversion to text and back, and checks that looksLikeUtf8 rejects plain
 * ASCII and every malformed UTF-8 sequence.
 */
#include "platform/core/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

TEST(Codepage, AgreesWithTheSystemConverter)
{
    QStringDecoder decoder("windows-1250");
    if (!decoder.isValid())
        GTEST_SKIP() << "this Qt has no Windows-1250 converter";
    for (int b = 1; b < 256; ++b) { // NUL is never written
        // These five bytes have no character in the code page, so Qt's decoding gives no text the
        // helpers could be held to.
        if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98)
            continue; // undefined in the code page
        const QByteArray byte(1, char(b));
        const QString expected = decoder.decode(byte);
        EXPECT_EQ(fromWindows1250(byte), expected) << "byte " << b;
        EXPECT_EQ(toWindows1250(expected), byte) << "byte " << b;
    }
}

TEST(Codepage, EveryByteSurvivesARoundTrip)
{
    // Byte 0 becomes byte 1, so the string still holds each of the other 255 values, byte 1 twice.
    // The round trip must reproduce it exactly, and that includes the five unassigned bytes the
    // first test skips.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    all.replace('\0', '\1'); // NUL is never written
    EXPECT_EQ(toWindows1250(fromWindows1250(all)), all);
}

TEST(Codepage, Utf8Detection)
{
    const struct
    {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"plain ASCII", false},
        {"Hr\xc3\xa1\xc4\x8d", true},
        {"Hr\xe1\xe8", false},            // Windows-1250
        {"\xc3", false},                  // cut short
        {"\xc0\xaf", false},              // overlong
        {"\xed\xa0\x80", false},          // surrogate
        {"\xf4\x90\x80\x80", false},      // past U+10FFFF
        {"\xf0\x9f\x98\x80", true},       // outside the basic plane
        {"\xe2\x82\xac and \x80", false}, // a stray continuation byte
    };
    // A text is judged whole: one bad sequence anywhere, as in the last case, makes all of it not
    // UTF-8. Text with no byte above 0x7f counts as not UTF-8 either.
    for (const auto &c : cases)
        EXPECT_EQ(looksLikeUtf8(c.bytes), c.utf8) << c.bytes.toHex().constData();
}
