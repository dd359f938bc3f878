/*
 * A fixed table of 23 rows, each tying a key name and a tool tip to one member of EnvFunct, which
 * is an int member except for img and snd, which are QString members. name, tip, cell and setCell
 * all index the table by row through at(), so a row outside 0 to 22 throws std::out_of_range. The
 * table is a function-local static, built on its first use. Rows are mostly in alphabetical order
 * of key, with liv and rotmain last. Callers such as the panel's funclist rely on this position,
 * not on the names.
 */
#include "editor/model/functrows.h"

#include "platform/core/error.h"

#include <array>

namespace functrows {

namespace {

// Exactly one of number and text is non-null in each row, and cell and setCell choose the branch
// by testing text.
struct Row
{
    // This is a reference to the envkey constant, not a copy, so those strings must outlive the
    // table.
    const QString &name;
    int EnvFunct::*number; // null for the two texts
    // This is null for every integer row.
    QString EnvFunct::*text;
    QString tip; // what the value does, and its unit
};

const std::array<Row, count> &rows()
{
    using namespace envkey;
    // Row has a reference member and cannot be default-initialised, so the compiler rejects this
    // initialiser unless it gives exactly count entries.
    static const std::array<Row, count> table{{
        {active, &EnvFunct::active, nullptr,
         QStringLiteral("1: funkcia pracuje. 0: hneď na začiatku zápasu skončí.")},
        {allowmain, &EnvFunct::allowmain, nullptr,
         QStringLiteral("1: funkcia patrí k objektu: skončí, keď sa objekt rozbije, a môže ho "
                        "otáčať (rotmain).\n0: pracuje ďalej aj bez objektu.")},
        {atack, &EnvFunct::atack, nullptr,
         QStringLiteral("Čo vystrelí: 1 šíp, 2 sekeru, 3 pulz, 4 dorážačku.\nIné číslo: šíp.")},
        {atcinterval, &EnvFunct::atcinterval, nullptr,
         QStringLiteral("Najkratší čas medzi dvoma výstrelmi, v milisekundách hry.")},
        {fire, &EnvFunct::fire, nullptr, QStringLiteral("1: strieľa. 0: len mieri a otáča sa.")},
        {img, nullptr, &EnvFunct::img,
         QStringLiteral("Obrázok vystrelených objektov, z kolekcie obrázkov prostredia.")},
        {interval, &EnvFunct::interval, nullptr,
         QStringLiteral("Otáčanie: milisekundy hry na jednu jednotku smeru (256 jednotiek na "
                        "otáčku).\n0: neotáča sa.")},
        {pwr, &EnvFunct::pwr, nullptr,
         QStringLiteral("Zranenie, ktoré spôsobí vystrelený šíp (len atack 1), v bodoch "
                        "života.")},
        {rottospr, &EnvFunct::rottospr, nullptr,
         QStringLiteral("1: mieri na bližšieho hráča v poli spúšťania. 0: strieľa v smere "
                        "spin.")},
        {snd, nullptr, &EnvFunct::snd,
         QStringLiteral("Zvuk pri každom výstrele, z kolekcie zvukov prostredia.")},
        {spin, &EnvFunct::spin, nullptr,
         QStringLiteral("Počiatočný smer mierenia, v 256-inách otáčky: 0 doprava, 64 dolu, "
                        "128 doľava, 192 hore.")},
        {spinmax, &EnvFunct::spinmax, nullptr,
         QStringLiteral("Horná hranica otáčania, v 256-inách otáčky: smer na nej a pod ňou "
                        "klesá, nad ňou rastie.")},
        {spinmin, &EnvFunct::spinmin, nullptr,
         QStringLiteral("Dolná hranica otáčania, v 256-inách otáčky: smer medzi spinmax a "
                        "spinmin (keď je spinmax menšie) stojí.")},
        {tbottom, &EnvFunct::tbottom, nullptr,
         QStringLiteral("Dolný okraj poľa spúšťania: y v pixeloch prostredia.")},
        {tleft, &EnvFunct::tleft, nullptr,
         QStringLiteral("Ľavý okraj poľa spúšťania: x v pixeloch prostredia.")},
        {tright, &EnvFunct::tright, nullptr,
         QStringLiteral("Pravý okraj poľa spúšťania: x v pixeloch prostredia.")},
        {ttop, &EnvFunct::ttop, nullptr,
         QStringLiteral("Horný okraj poľa spúšťania: y v pixeloch prostredia.")},
        {x, &EnvFunct::x, nullptr, QStringLiteral("Miesto výstrelu: x v pixeloch prostredia.")},
        {xsp, &EnvFunct::xsp, nullptr,
         QStringLiteral("Deliteľ počiatočnej rýchlosti (šípu vodorovnej, sekery a pulzu celej): "
                        "väčšie číslo, pomalší let. Nesmie byť 0.")},
        {y, &EnvFunct::y, nullptr, QStringLiteral("Miesto výstrelu: y v pixeloch prostredia.")},
        {ysp, &EnvFunct::ysp, nullptr,
         QStringLiteral("Deliteľ zvislej počiatočnej rýchlosti šípu (len atack 1). Nesmie "
                        "byť 0.")},
        {liv, &EnvFunct::liv, nullptr,
         QStringLiteral("Život vystreleného objektu: šíp, sekera a pulz letia o 2 × liv "
                        "milisekúnd hry dlhšie;\ndorážačka má energiu liv a žije asi 5 × liv "
                        "milisekúnd (-25: nikdy nezanikne).")},
        {rotmain, &EnvFunct::rotmain, nullptr,
         QStringLiteral("1: objekt sa otáča so smerom mierenia (len s allowmain 1).")},
    }};
    return table;
}

} // namespace

const QString &name(int row)
{
    // at() rather than [] turns a bad row into an exception instead of undefined behaviour.
    return rows().at(row).name;
}

const QString &tip(int row)
{
    return rows().at(row).tip;
}

QString cell(const EnvFunct &values, int row)
{
    const Row &r = rows().at(row);
    // An integer row prints in decimal; for example, spin 64 gives "64" and -25 gives "-25". img
    // and snd return their text unchanged, including an empty one.
    return r.text ? values.*r.text : QString::number(values.*r.number);
}

void setCell(EnvFunct &values, int row, const QString &text)
{
    const Row &r = rows().at(row);
    // Text rows accept any text, including an empty one, with no trimming.
    if (r.text) {
        values.*r.text = text;
        return;
    }
    bool ok = false;
    // Surrounding blanks are removed first, so " 42 " gives 42. "4.2", "0x10", an empty text and
    // values beyond the int range all leave ok false.
    const int number = text.trimmed().toInt(&ok);
    // The throw comes before the assignment, so a bad text leaves values untouched.
    if (!ok)
        throw Error(QStringLiteral("'%1' nie je platné celé číslo (%2).").arg(text, r.name));
    values.*r.number = number;
}

} // namespace functrows
