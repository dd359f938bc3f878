/*
 * Tests IniFile, the reader and writer of section-and-key text files: how integers, booleans and
 * strings are parsed, how names match without case, how line ends, byte order marks, garbage and
 * the two encodings are read, and how writes keep a file's layout, pass through links and reach
 * the disk at once or only on save. Each test puts bytes into a temporary folder, opens them with
 * IniFile and checks the reads or the bytes written back; the last two compare text given in
 * memory with the same text read from a file.
 */
#include "platform/core/error.h"
#include "platform/core/ini.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

class IniTest : public testing::Test
{
protected:
    // All three helpers default to t.ini in the temporary folder, so a test that names no file
    // reads back what it just put.
    QString path(const QString &name = QStringLiteral("t.ini")) const { return dir.filePath(name); }

    QString put(const QByteArray &bytes, const QString &name = QStringLiteral("t.ini")) const
    {
        writeBytes(path(name), bytes);
        return path(name);
    }

    QByteArray bytesOf(const QString &name = QStringLiteral("t.ini")) const
    {
        return readBytes(path(name));
    }

    QTemporaryDir dir;
};

TEST_F(IniTest, IntegerForms)
{
    struct Case
    {
        const char *value;
        int expected;
    };
    // -99 is the default, returned whenever the value is no integer, so a case expecting -99 means
    // refused. $FFFFFFFF fills 32 bits and reads as -1 taken as a signed int, while $100000000
    // needs a ninth digit and is refused, like 2147483648, one past INT_MAX.
    const Case cases[] = {
        {"42", 42},
        {" 12 ", 12},
        {"-5", -5},
        {"+7", 7},
        {"$10", 16},
        {"0x10", 16},
        {"0X1f", 31},
        {"0x1", 1},
        {"$ff", 255},
        {"-$10", -99}, // a sign before hexadecimal makes no integer
        {"+$1F", -99},
        {"-0x10", -99},
        {"+0X1f", -99},
        {"$FFFFFFFF", -1},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        {"2147483648", -99},
        {"$100000000", -99},
        {"0x", -99},
        {"0X", -99},
        {"$", -99},
        {"-", -99},
        {"", -99},
        {"abc", -99},
        {"1 2", -99},
        {"12abc", -99},
        {"0x1g", -99},
        {"1.5", -99},
        {"\xd9\xa1", -99}, // an Arabic-Indic one
    };
    for (const Case &c : cases) {
        put(QByteArray("[s]\r\nk=") + c.value + "\r\n");
        const IniFile ini(path());
        EXPECT_EQ(ini.readInteger(QStringLiteral("s"), QStringLiteral("k"), -99), c.expected)
            << "value '" << c.value << "'";
    }
}

TEST_F(IniTest, BooleansAreIntegers)
{
    put("[s]\none=1\nzero=0\ntwo=2\nword=on\nempty=\nhex=$0\n");
    const IniFile ini(path());
    const auto b = [&](const char *key, bool def) {
        return ini.readBool(QStringLiteral("s"), QString::fromLatin1(key), def);
    };
    // A value that reads as a nonzero integer is true and zero is false; anything else, such as on
    // or an empty value, gives the default, so word follows whatever default it is asked with.
    EXPECT_TRUE(b("one", false));
    EXPECT_FALSE(b("zero", true));
    EXPECT_TRUE(b("two", false));
    EXPECT_TRUE(b("word", true));
    EXPECT_FALSE(b("word", false));
    EXPECT_TRUE(b("empty", true));
    EXPECT_FALSE(b("hex", true));
    EXPECT_TRUE(b("absent", true));
}

TEST_F(IniTest, TextValues)
{
    const QByteArray longValue(3000, 'v');
    // long holds 3000 characters but reads back cut to maxValueLength; lines without an equals
    // sign are skipped rather than failing the file.
    put("junk before any section\r\nk=outside\r\n[Sec]\r\n  name  =  two words  \r\n"
        "eq=a = b = c\r\nempty=\r\n   \r\nnot a key line\r\n; note=comment\r\nlong=" +
        longValue + "\r\ndup=first\r\ndup=second\r\n");
    const IniFile ini(path());
    const QString s = QStringLiteral("sec");
    const auto r = [&](const char *key) {
        return ini.readString(s, QString::fromLatin1(key), QStringLiteral("<def>"));
    };
    EXPECT_EQ(r("NAME"), QStringLiteral("two words"));
    EXPECT_EQ(r("eq"), QStringLiteral("a = b = c"));
    EXPECT_EQ(r("empty"), QString()); // present but empty is not the default
    EXPECT_EQ(r("absent"), QStringLiteral("<def>"));
    EXPECT_EQ(r("k"), QStringLiteral("<def>")); // keys before any section belong to none
    EXPECT_EQ(r("; note"), QStringLiteral("<def>"));
    EXPECT_EQ(r("long"), QString(IniFile::maxValueLength, u'v'));
    EXPECT_EQ(r("dup"), QStringLiteral("first"));
    // Keys come in file order and in their written spelling, the repeated dup only once, with no
    // comment or key-less line among them.
    EXPECT_EQ(ini.keys(s), (QStringList{"name", "eq", "empty", "long", "dup"}));
}

TEST_F(IniTest, NamesMatchWithoutCase)
{
    put("[funct1]\ntbottom=5\ntRight=7\n[ZK3 Enviroment]\nName=x\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger(QStringLiteral("funct1"), QStringLiteral("tBottom"), 0), 5);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FUNCT1"), QStringLiteral("tright"), 0), 7);
    EXPECT_EQ(ini.readString(QStringLiteral("zk3 enviroment"), QStringLiteral("NAME"), {}),
              QStringLiteral("x"));
}

TEST_F(IniTest, SectionExistsOnlyWithAKey)
{
    // A section counts only when some key line follows its header before the next one; an empty
    // value is enough, and the second [empty] at the end adds nothing.
    put("[empty]\n\n; comment\n[full]\na=1\n[emptyValue]\nb=\n[garbage]\nno equals here\n"
        "[empty]\n");
    const IniFile ini(path());
    const struct
    {
        const char *name;
        bool exists;
    } cases[] = {{"empty", false},     {"full", true},     {"FULL", true},
                 {"emptyValue", true}, {"garbage", false}, {"absent", false}};
    for (const auto &c : cases)
        EXPECT_EQ(ini.sectionExists(QString::fromLatin1(c.name)), c.exists) << c.name;
    EXPECT_EQ(ini.sections(), (QStringList{"full", "emptyValue"}));
}

TEST_F(IniTest, ALineWithoutItsClosingBracketOpensNoSection)
{
    // [sprite2 lacks its closing bracket, so x and the second image land in sprite1, where image=a
    // came first and stays; a comment after a proper closing bracket still opens funct1.
    put("[sprite1]\nimage=a\n[sprite2\nimage=b\nx=5\n[funct1] ; note\nactive=1\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.sections(), (QStringList{"sprite1", "funct1"}));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("sprite2")));
    // Its keys stay with the section before it; the first of a repeated key wins.
    EXPECT_EQ(ini.readString(QStringLiteral("sprite1"), QStringLiteral("image"), {}), "a");
    EXPECT_EQ(ini.readInteger(QStringLiteral("sprite1"), QStringLiteral("x"), 0), 5);
    EXPECT_EQ(ini.readInteger(QStringLiteral("funct1"), QStringLiteral("active"), 0), 1);
}

TEST_F(IniTest, LineEndsBomAndGarbage)
{
    const QByteArray megabyte(1024 * 1024, 'x');
    struct Case
    {
        const char *label;
        QByteArray bytes;
    };
    // Each case must still yield k=v whatever surrounds it. The garbage case gives explicit
    // lengths so its zero bytes are kept instead of ending the C string.
    const Case cases[] = {
        {"LF", "[s]\nk=v\n"},
        {"CRLF", "[s]\r\nk=v\r\n"},
        {"no final line end", "[s]\r\nk=v"},
        {"BOM", "\xEF\xBB\xBF[s]\r\nk=v\r\n"},
        {"garbage", QByteArray("\x00\xff\xfe\x80[\x01=\x02\n", 9) + "[s]\nk=v\n" +
                        QByteArray("\x00\x00\xc3", 3)},
        {"megabyte line", "[s]\n" + megabyte + "\nk=v\nbig=" + megabyte},
    };
    for (const Case &c : cases) {
        put(c.bytes);
        const IniFile ini(path());
        EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("v"))
            << c.label;
    }
}

TEST_F(IniTest, Encodings)
{
    // "Hráč 1" and "Štít" in Windows-1250, and the same saved by a UTF-8 editor.
    put("[Hrac1]\r\nmeno=Hr\xe1\xe8 1\r\nzbran3=\x8at\xedt\r\n", QStringLiteral("ansi.ini"));
    put("\xEF\xBB\xBF[Hrac1]\nmeno=Hr\xc3\xa1\xc4\x8d 1\nzbran3=\xc5\xa0t\xc3\xadt\n",
        QStringLiteral("utf8.ini"));
    for (const char *name : {"ansi.ini", "utf8.ini"}) {
        const IniFile ini(path(QString::fromLatin1(name)));
        EXPECT_EQ(ini.readString(QStringLiteral("hrac1"), QStringLiteral("meno"), {}),
                  QStringLiteral("Hráč 1"))
            << name;
        EXPECT_EQ(ini.readString(QStringLiteral("hrac1"), QStringLiteral("zbran3"), {}),
                  QStringLiteral("Štít"))
            << name;
    }
    // Bytes that are not valid UTF-8 are the code page, even if some of them look like UTF-8.
    put("[s]\nk=\xc3\xa1 \xe1\n");
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("s"), QStringLiteral("k"), {}),
              QStringLiteral("Ăˇ á"));
}

TEST_F(IniTest, WritesWindows1250WithCrlf)
{
    {
        IniFile ini(path());
        ini.writeString(QStringLiteral("Hrac1"), QStringLiteral("meno"), QStringLiteral("Hráč 1"));
        ini.writeString(QStringLiteral("Hrac1"), QStringLiteral("zbran3"), QStringLiteral("Štít"));
        ini.writeString(QStringLiteral("Hrac1"), QStringLiteral("other"),
                        QStringLiteral("ñ€日\nx"));
    }
    // A character the code page lacks falls back to a plain letter or a question mark, and the
    // line break inside the value becomes a space so the value stays on one line.
    EXPECT_EQ(bytesOf(), QByteArray("[Hrac1]\r\nmeno=Hr\xe1\xe8 1\r\nzbran3=\x8at\xedt\r\n"
                                    "other=n\x80? x\r\n"));
    const IniFile back(path());
    EXPECT_EQ(back.readString(QStringLiteral("Hrac1"), QStringLiteral("meno"), {}),
              QStringLiteral("Hráč 1"));
    EXPECT_EQ(back.readString(QStringLiteral("Hrac1"), QStringLiteral("zbran3"), {}),
              QStringLiteral("Štít"));
}

TEST_F(IniTest, RewritingKeepsKeyOrder)
{
    put("; hand-made\n[Hrac1]\nsres=3\nMeno=old\n\n[Settings]\nfps=0\n[Empty]\n");
    IniFile ini(path());
    // Existing keys change in place under their old spelling, a new key goes after the last key of
    // its section, ahead of the blank line, and a missing section is added at the end, all with
    // the file's own LF line ends.
    ini.writeString(QStringLiteral("hrac1"), QStringLiteral("meno"), QStringLiteral("new"));
    ini.writeString(QStringLiteral("Hrac1"), QStringLiteral("zbran1"), QStringLiteral("Pulz"));
    ini.writeBool(QStringLiteral("Settings"), QStringLiteral("killers"), true);
    ini.writeInteger(QStringLiteral("Hrac2"), QStringLiteral("slive"), 75);
    ini.writeInteger(QStringLiteral("empty"), QStringLiteral("a"), 1);
    // FPS matches fps, so that line changes to 1 and no second key is added; booleans are written
    // as 1.
    ini.writeBool(QStringLiteral("SETTINGS"), QStringLiteral("FPS"), true);
    // The file keeps its LF line ends, its comment and the spelling of existing names.
    EXPECT_EQ(bytesOf(), QByteArray("; hand-made\n[Hrac1]\nsres=3\nMeno=new\nzbran1=Pulz\n\n"
                                    "[Settings]\nfps=1\nkillers=1\n[Empty]\na=1\n"
                                    "[Hrac2]\nslive=75\n"));
    const IniFile back(path());
    EXPECT_EQ(back.keys(QStringLiteral("hrac1")), (QStringList{"sres", "Meno", "zbran1"}));
    EXPECT_EQ(back.readInteger(QStringLiteral("Hrac2"), QStringLiteral("slive"), 0), 75);
}

TEST_F(IniTest, EveryWriteReachesTheFileUnlessDeferred)
{
    IniFile now(path(QStringLiteral("now.ini")));
    now.writeInteger(QStringLiteral("s"), QStringLiteral("a"), 1);
    EXPECT_EQ(IniFile(path(QStringLiteral("now.ini")))
                  .readInteger(QStringLiteral("s"), QStringLiteral("a"), 0),
              1);

    put("[old]\nkept=1\n", QStringLiteral("later.ini"));
    // Start::Empty ignores what the file holds, and Deferred keeps every write in memory until
    // save, which then replaces the whole file, [old] included.
    IniFile later(path(QStringLiteral("later.ini")), IniFile::Mode::Deferred,
                  IniFile::Start::Empty);
    later.writeInteger(QStringLiteral("s"), QStringLiteral("a"), 2);
    EXPECT_EQ(bytesOf(QStringLiteral("later.ini")), QByteArray("[old]\nkept=1\n"));
    later.save();
    EXPECT_EQ(bytesOf(QStringLiteral("later.ini")), QByteArray("[s]\r\na=2\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left behind
}

// A settings file or an arena kept elsewhere and linked in: a save writes where the link leads
// and the link stays a link, through a chain of links and to a file not made yet.
TEST_F(IniTest, SavingThroughALinkWritesWhereItLeads)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    put("[s]\na=1\n", QStringLiteral("real/t.ini"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real/t.ini")), path(QStringLiteral("one.ini"))));
    // The target is the relative name one.ini, which resolves in the link's own folder, making a
    // chain of two links.
    ASSERT_TRUE(QFile::link(QStringLiteral("one.ini"), path(QStringLiteral("two.ini"))));
    // This link dangles: its target appears only when the first write creates it inside real.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real/new.ini")), path(QStringLiteral("new.ini"))));
    for (const char *link : {"one.ini", "two.ini", "new.ini"}) {
        SCOPED_TRACE(link);
        IniFile ini(path(QLatin1String(link)));
        ini.writeString(QStringLiteral("s"), QStringLiteral("b"), QLatin1String(link));
        EXPECT_TRUE(QFileInfo(path(QLatin1String(link))).isSymLink());
    }
    // one.ini and two.ini both lead to t.ini, so the second write replaces b; t.ini keeps its LF
    // ends while the newly made new.ini gets CRLF.
    EXPECT_EQ(bytesOf(QStringLiteral("real/t.ini")), QByteArray("[s]\na=1\nb=two.ini\n"));
    EXPECT_EQ(bytesOf(QStringLiteral("real/new.ini")), QByteArray("[s]\r\nb=new.ini\r\n"));
    EXPECT_EQ(QDir(path(QStringLiteral("real"))).entryList(QDir::Files).size(), 2);
}

TEST_F(IniTest, FailuresAreErrors)
{
    // Opening a path in folders that do not exist fails nothing and reads as empty; only the
    // write, which has to create the file, throws.
    IniFile missingFolder(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    EXPECT_FALSE(missingFolder.sectionExists(QStringLiteral("s")));
    EXPECT_THROW(missingFolder.writeInteger(QStringLiteral("s"), QStringLiteral("a"), 1), Error);

    EXPECT_THROW(IniFile{dir.path()}, Error);                  // a folder is not a file
    EXPECT_THROW(IniFile{QStringLiteral("/dev/zero")}, Error); // endless: refused, not read
    // One byte over maxFileSize, all of it blank lines, is refused whole rather than read.
    put(QByteArray(IniFile::maxFileSize + 1, '\n'));
    EXPECT_THROW(IniFile{path()}, Error);
}

TEST_F(IniTest, TextInMemoryReadsByTheSameRules)
{
    const QByteArray cases[] = {
        "\xEF\xBB\xBF; note\r\n[Sec]\r\n  Name = two words \r\ndup=first\r\ndup=second\r\n"
        "[empty]\r\n[sec]\r\nlater=1\r\nno key line\r\n",
        "k=outside\n[Hrac1]\nmeno=Hr\xe1\xe8 1\nhex=$10\n[x\n=orphan\nlong=" +
            QByteArray(3000, 'v') + "\n",
        "[s]\nk=\xc3\xa1 \xc5\xa0\n",
    };
    for (const QByteArray &bytes : cases) {
        const IniFile fromFile(put(bytes));
        // The path only names the bytes; path() reports it back although no file by that name is
        // read.
        const IniFile fromBytes(bytes, QStringLiteral("a.zki/index.ini"));
        EXPECT_EQ(fromBytes.path(), QStringLiteral("a.zki/index.ini"));
        ASSERT_EQ(fromBytes.sections(), fromFile.sections()) << bytes.left(40).constData();
        for (const QString &section : fromFile.sections()) {
            ASSERT_EQ(fromBytes.keys(section), fromFile.keys(section)) << section.toStdString();
            for (const QString &key : fromFile.keys(section))
                EXPECT_EQ(fromBytes.readString(section.toUpper(), key, {}),
                          fromFile.readString(section, key.toUpper(), {}))
                    << key.toStdString();
        }
        EXPECT_EQ(fromBytes.toBytes(), fromFile.toBytes());
    }
}

TEST_F(IniTest, TextInMemoryIsNeverSaved)
{
    // Given bytes, the path is only a name: writes change memory alone, and an explicit save
    // throws.
    IniFile ini(QByteArray("[s]\na=1\n"), path());
    ini.writeInteger(QStringLiteral("s"), QStringLiteral("a"), 2); // no file is written
    EXPECT_EQ(ini.readInteger(QStringLiteral("s"), QStringLiteral("a"), 0), 2);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_THROW(ini.save(), Error);
    EXPECT_FALSE(QFile::exists(path()));
}

} // namespace
