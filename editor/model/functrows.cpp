#include "editor/model/functrows.h"

#include "platform/core/error.h"

#include <array>

namespace functrows {

namespace {

struct Row
{
    const QString &name;
    int EnvFunct::*number; // null for the two texts
    QString EnvFunct::*text;
};

const std::array<Row, count> &rows()
{
    using namespace envkey;
    static const std::array<Row, count> table{{
        {active, &EnvFunct::active, nullptr},     {allowmain, &EnvFunct::allowmain, nullptr},
        {atack, &EnvFunct::atack, nullptr},       {atcinterval, &EnvFunct::atcinterval, nullptr},
        {fire, &EnvFunct::fire, nullptr},         {img, nullptr, &EnvFunct::img},
        {interval, &EnvFunct::interval, nullptr}, {pwr, &EnvFunct::pwr, nullptr},
        {rottospr, &EnvFunct::rottospr, nullptr}, {snd, nullptr, &EnvFunct::snd},
        {spin, &EnvFunct::spin, nullptr},         {spinmax, &EnvFunct::spinmax, nullptr},
        {spinmin, &EnvFunct::spinmin, nullptr},   {tbottom, &EnvFunct::tbottom, nullptr},
        {tleft, &EnvFunct::tleft, nullptr},       {tright, &EnvFunct::tright, nullptr},
        {ttop, &EnvFunct::ttop, nullptr},         {x, &EnvFunct::x, nullptr},
        {xsp, &EnvFunct::xsp, nullptr},           {y, &EnvFunct::y, nullptr},
        {ysp, &EnvFunct::ysp, nullptr},           {liv, &EnvFunct::liv, nullptr},
        {rotmain, &EnvFunct::rotmain, nullptr},
    }};
    return table;
}

} // namespace

const QString &name(int row)
{
    return rows().at(row).name;
}

QString cell(const EnvFunct &values, int row)
{
    const Row &r = rows().at(row);
    return r.text ? values.*r.text : QString::number(values.*r.number);
}

void setCell(EnvFunct &values, int row, const QString &text)
{
    const Row &r = rows().at(row);
    if (r.text) {
        values.*r.text = text;
        return;
    }
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' nie je platné celé číslo (%2).").arg(text, r.name));
    values.*r.number = number;
}

} // namespace functrows
