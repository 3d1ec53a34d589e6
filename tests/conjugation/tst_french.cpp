// French conjugation through the conjugation service: persons, pronouns and
// elision, reflexive verbs, the imperative rows, every verb model against the
// standard forms, the model keys, refusals and row bounds.
#include "conjugation/Conjugate.h"
#include "conjugation/Engines.h"
#include "platform/Cp1252.h"

#include "support/TestMain.h"

#include <QTest>

#include <cstring>
#include <string>
#include <vector>

using namespace ql;

namespace {

std::string cp(const QString& utf8)
{
    std::string out;
    const QByteArray bytes = utf8.toUtf8();
    if (!utf8ToCp1252(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), out))
        qFatal("test text not in code page 1252");
    return out;
}

QString text(std::string_view cp1252) { return QString::fromStdString(cp1252ToUtf8(cp1252)); }

QString forms(const ConjResult& r, int first = 0, int count = 6)
{
    QStringList out;
    for (int row = first; row < first + count; ++row)
        out << text(r.form(row));
    return out.join('|');
}

QString phrases(const ConjResult& r)
{
    QStringList out;
    for (int row = 0; row < 6; ++row)
        out << text(r.phrase(row));
    return out.join('|');
}

QString flags(const ConjResult& r)
{
    QString out;
    for (int row = 0; row < 6; ++row)
        out += r.Irregular[static_cast<size_t>(row)] ? '1' : '0';
    return out;
}

bool conj(const QString& verb, int tense, ConjResult& r, ConjMessages* messages = nullptr)
{
    return Conjugate(1, cp(verb), tense, r, messages);
}

class MessageLog final : public ConjMessages {
public:
    struct Shown {
        std::string text, caption;
        ConjIcon icon;
    };
    std::vector<Shown> shown;
    void show(std::string_view t, std::string_view caption, ConjIcon icon) override
    {
        shown.push_back({std::string(t), std::string(caption), icon});
    }
};

// One verb of every model, with its standard forms: present, imperfect,
// future, passé simple, conditional (six each), imperative (2s, 1p, 2p),
// participles (present, past), present and imperfect subjunctive. "*" marks a
// form the verb lacks (defective verbs), which is not checked.
struct ModelCase {
    const char* verb;
    int model;
    const char* tenses[9];
};

// clang-format off
const ModelCase kModelCases[] = {
    {"protéger", 4,
        {"protège|protèges|protège|protégeons|protégez|protègent", "protégeais|protégeais|protégeait|protégions|protégiez|protégeaient", "protégerai|protégeras|protégera|protégerons|protégerez|protégeront", "protégeai|protégeas|protégea|protégeâmes|protégeâtes|protégèrent", "protégerais|protégerais|protégerait|protégerions|protégeriez|protégeraient", "protège|protégeons|protégez", "protégeant|protégé", "protège|protèges|protège|protégions|protégiez|protègent", "protégeasse|protégeasses|protégeât|protégeassions|protégeassiez|protégeassent"}},
    {"acheter", 5,
        {"achète|achètes|achète|achetons|achetez|achètent", "achetais|achetais|achetait|achetions|achetiez|achetaient", "achèterai|achèteras|achètera|achèterons|achèterez|achèteront", "achetai|achetas|acheta|achetâmes|achetâtes|achetèrent", "achèterais|achèterais|achèterait|achèterions|achèteriez|achèteraient", "achète|achetons|achetez", "achetant|acheté", "achète|achètes|achète|achetions|achetiez|achètent", "achetasse|achetasses|achetât|achetassions|achetassiez|achetassent"}},
    {"aller", 6,
        {"vais|vas|va|allons|allez|vont", "allais|allais|allait|allions|alliez|allaient", "irai|iras|ira|irons|irez|iront", "allai|allas|alla|allâmes|allâtes|allèrent", "irais|irais|irait|irions|iriez|iraient", "va|allons|allez", "allant|allé", "aille|ailles|aille|allions|alliez|aillent", "allasse|allasses|allât|allassions|allassiez|allassent"}},
    {"appeler", 7,
        {"appelle|appelles|appelle|appelons|appelez|appellent", "appelais|appelais|appelait|appelions|appeliez|appelaient", "appellerai|appelleras|appellera|appellerons|appellerez|appelleront", "appelai|appelas|appela|appelâmes|appelâtes|appelèrent", "appellerais|appellerais|appellerait|appellerions|appelleriez|appelleraient", "appelle|appelons|appelez", "appelant|appelé", "appelle|appelles|appelle|appelions|appeliez|appellent", "appelasse|appelasses|appelât|appelassions|appelassiez|appelassent"}},
    {"envoyer", 8,
        {"envoie|envoies|envoie|envoyons|envoyez|envoient", "envoyais|envoyais|envoyait|envoyions|envoyiez|envoyaient", "enverrai|enverras|enverra|enverrons|enverrez|enverront", "envoyai|envoyas|envoya|envoyâmes|envoyâtes|envoyèrent", "enverrais|enverrais|enverrait|enverrions|enverriez|enverraient", "envoie|envoyons|envoyez", "envoyant|envoyé", "envoie|envoies|envoie|envoyions|envoyiez|envoient", "envoyasse|envoyasses|envoyât|envoyassions|envoyassiez|envoyassent"}},
    {"jeter", 9,
        {"jette|jettes|jette|jetons|jetez|jettent", "jetais|jetais|jetait|jetions|jetiez|jetaient", "jetterai|jetteras|jettera|jetterons|jetterez|jetteront", "jetai|jetas|jeta|jetâmes|jetâtes|jetèrent", "jetterais|jetterais|jetterait|jetterions|jetteriez|jetteraient", "jette|jetons|jetez", "jetant|jeté", "jette|jettes|jette|jetions|jetiez|jettent", "jetasse|jetasses|jetât|jetassions|jetassiez|jetassent"}},
    {"balayer", 10,
        {"balaie|balaies|balaie|balayons|balayez|balaient", "balayais|balayais|balayait|balayions|balayiez|balayaient", "balaierai|balaieras|balaiera|balaierons|balaierez|balaieront", "balayai|balayas|balaya|balayâmes|balayâtes|balayèrent", "balaierais|balaierais|balaierait|balaierions|balaieriez|balaieraient", "balaie|balayons|balayez", "balayant|balayé", "balaie|balaies|balaie|balayions|balayiez|balaient", "balayasse|balayasses|balayât|balayassions|balayassiez|balayassent"}},
    {"manger", 11,
        {"mange|manges|mange|mangeons|mangez|mangent", "mangeais|mangeais|mangeait|mangions|mangiez|mangeaient", "mangerai|mangeras|mangera|mangerons|mangerez|mangeront", "mangeai|mangeas|mangea|mangeâmes|mangeâtes|mangèrent", "mangerais|mangerais|mangerait|mangerions|mangeriez|mangeraient", "mange|mangeons|mangez", "mangeant|mangé", "mange|manges|mange|mangions|mangiez|mangent", "mangeasse|mangeasses|mangeât|mangeassions|mangeassiez|mangeassent"}},
    {"nettoyer", 12,
        {"nettoie|nettoies|nettoie|nettoyons|nettoyez|nettoient", "nettoyais|nettoyais|nettoyait|nettoyions|nettoyiez|nettoyaient", "nettoierai|nettoieras|nettoiera|nettoierons|nettoierez|nettoieront", "nettoyai|nettoyas|nettoya|nettoyâmes|nettoyâtes|nettoyèrent", "nettoierais|nettoierais|nettoierait|nettoierions|nettoieriez|nettoieraient", "nettoie|nettoyons|nettoyez", "nettoyant|nettoyé", "nettoie|nettoies|nettoie|nettoyions|nettoyiez|nettoient", "nettoyasse|nettoyasses|nettoyât|nettoyassions|nettoyassiez|nettoyassent"}},
    {"payer", 13,
        {"paie|paies|paie|payons|payez|paient", "payais|payais|payait|payions|payiez|payaient", "paierai|paieras|paiera|paierons|paierez|paieront", "payai|payas|paya|payâmes|payâtes|payèrent", "paierais|paierais|paierait|paierions|paieriez|paieraient", "paie|payons|payez", "payant|payé", "paie|paies|paie|payions|payiez|paient", "payasse|payasses|payât|payassions|payassiez|payassent"}},
    {"placer", 14,
        {"place|places|place|plaçons|placez|placent", "plaçais|plaçais|plaçait|placions|placiez|plaçaient", "placerai|placeras|placera|placerons|placerez|placeront", "plaçai|plaças|plaça|plaçâmes|plaçâtes|placèrent", "placerais|placerais|placerait|placerions|placeriez|placeraient", "place|plaçons|placez", "plaçant|placé", "place|places|place|placions|placiez|placent", "plaçasse|plaçasses|plaçât|plaçassions|plaçassiez|plaçassent"}},
    {"résoudre", 15,
        {"résous|résous|résout|résolvons|résolvez|résolvent", "résolvais|résolvais|résolvait|résolvions|résolviez|résolvaient", "résoudrai|résoudras|résoudra|résoudrons|résoudrez|résoudront", "résolus|résolus|résolut|résolûmes|résolûtes|résolurent", "résoudrais|résoudrais|résoudrait|résoudrions|résoudriez|résoudraient", "résous|résolvons|résolvez", "résolvant|résolu", "résolve|résolves|résolve|résolvions|résolviez|résolvent", "résolusse|résolusses|résolût|résolussions|résolussiez|résolussent"}},
    {"battre", 16,
        {"bats|bats|bat|battons|battez|battent", "battais|battais|battait|battions|battiez|battaient", "battrai|battras|battra|battrons|battrez|battront", "battis|battis|battit|battîmes|battîtes|battirent", "battrais|battrais|battrait|battrions|battriez|battraient", "bats|battons|battez", "battant|battu", "batte|battes|batte|battions|battiez|battent", "battisse|battisses|battît|battissions|battissiez|battissent"}},
    {"boire", 17,
        {"bois|bois|boit|buvons|buvez|boivent", "buvais|buvais|buvait|buvions|buviez|buvaient", "boirai|boiras|boira|boirons|boirez|boiront", "bus|bus|but|bûmes|bûtes|burent", "boirais|boirais|boirait|boirions|boiriez|boiraient", "bois|buvons|buvez", "buvant|bu", "boive|boives|boive|buvions|buviez|boivent", "busse|busses|bût|bussions|bussiez|bussent"}},
    {"bruire", 18,
        {"bruis|bruis|bruit|bruissons|bruissez|bruissent", "bruissais|bruissais|bruissait|bruissions|bruissiez|bruissaient", "bruirai|bruiras|bruira|bruirons|bruirez|bruiront", "*|*|*|*|*|*", "bruirais|bruirais|bruirait|bruirions|bruiriez|bruiraient", "bruis|bruissons|bruissez", "bruissant|bruit", "bruisse|bruisses|bruisse|bruissions|bruissiez|bruissent", "*|*|*|*|*|*"}},
    {"suffire", 19,
        {"suffis|suffis|suffit|suffisons|suffisez|suffisent", "suffisais|suffisais|suffisait|suffisions|suffisiez|suffisaient", "suffirai|suffiras|suffira|suffirons|suffirez|suffiront", "suffis|suffis|suffit|suffîmes|suffîtes|suffirent", "suffirais|suffirais|suffirait|suffirions|suffiriez|suffiraient", "suffis|suffisons|suffisez", "suffisant|suffi", "suffise|suffises|suffise|suffisions|suffisiez|suffisent", "suffisse|suffisses|suffît|suffissions|suffissiez|suffissent"}},
    {"clore", 20,
        {"clos|clos|clôt|*|*|closent", "*|*|*|*|*|*", "clorai|cloras|clora|clorons|clorez|cloront", "*|*|*|*|*|*", "clorais|clorais|clorait|clorions|cloriez|cloraient", "clos|*|*", "closant|clos", "close|closes|close|closions|closiez|closent", "*|*|*|*|*|*"}},
    {"conclure", 21,
        {"conclus|conclus|conclut|concluons|concluez|concluent", "concluais|concluais|concluait|concluions|concluiez|concluaient", "conclurai|concluras|conclura|conclurons|conclurez|concluront", "conclus|conclus|conclut|conclûmes|conclûtes|conclurent", "conclurais|conclurais|conclurait|conclurions|concluriez|concluraient", "conclus|concluons|concluez", "concluant|conclu", "conclue|conclues|conclue|concluions|concluiez|concluent", "conclusse|conclusses|conclût|conclussions|conclussiez|conclussent"}},
    {"conduire", 22,
        {"conduis|conduis|conduit|conduisons|conduisez|conduisent", "conduisais|conduisais|conduisait|conduisions|conduisiez|conduisaient", "conduirai|conduiras|conduira|conduirons|conduirez|conduiront", "conduisis|conduisis|conduisit|conduisîmes|conduisîtes|conduisirent", "conduirais|conduirais|conduirait|conduirions|conduiriez|conduiraient", "conduis|conduisons|conduisez", "conduisant|conduit", "conduise|conduises|conduise|conduisions|conduisiez|conduisent", "conduisisse|conduisisses|conduisît|conduisissions|conduisissiez|conduisissent"}},
    {"coudre", 23,
        {"couds|couds|coud|cousons|cousez|cousent", "cousais|cousais|cousait|cousions|cousiez|cousaient", "coudrai|coudras|coudra|coudrons|coudrez|coudront", "cousis|cousis|cousit|cousîmes|cousîtes|cousirent", "coudrais|coudrais|coudrait|coudrions|coudriez|coudraient", "couds|cousons|cousez", "cousant|cousu", "couse|couses|couse|cousions|cousiez|cousent", "cousisse|cousisses|cousît|cousissions|cousissiez|cousissent"}},
    {"craindre", 24,
        {"crains|crains|craint|craignons|craignez|craignent", "craignais|craignais|craignait|craignions|craigniez|craignaient", "craindrai|craindras|craindra|craindrons|craindrez|craindront", "craignis|craignis|craignit|craignîmes|craignîtes|craignirent", "craindrais|craindrais|craindrait|craindrions|craindriez|craindraient", "crains|craignons|craignez", "craignant|craint", "craigne|craignes|craigne|craignions|craigniez|craignent", "craignisse|craignisses|craignît|craignissions|craignissiez|craignissent"}},
    {"croire", 25,
        {"crois|crois|croit|croyons|croyez|croient", "croyais|croyais|croyait|croyions|croyiez|croyaient", "croirai|croiras|croira|croirons|croirez|croiront", "crus|crus|crut|crûmes|crûtes|crurent", "croirais|croirais|croirait|croirions|croiriez|croiraient", "crois|croyons|croyez", "croyant|cru", "croie|croies|croie|croyions|croyiez|croient", "crusse|crusses|crût|crussions|crussiez|crussent"}},
    {"accroître", 26,
        {"accrois|accrois|accroît|accroissons|accroissez|accroissent", "accroissais|accroissais|accroissait|accroissions|accroissiez|accroissaient", "accroîtrai|accroîtras|accroîtra|accroîtrons|accroîtrez|accroîtront", "accrus|accrus|accrut|accrûmes|accrûtes|accrurent", "accroîtrais|accroîtrais|accroîtrait|accroîtrions|accroîtriez|accroîtraient", "accrois|accroissons|accroissez", "accroissant|accru", "accroisse|accroisses|accroisse|accroissions|accroissiez|accroissent", "accrusse|accrusses|accrût|accrussions|accrussiez|accrussent"}},
    {"dire", 27,
        {"dis|dis|dit|disons|dites|disent", "disais|disais|disait|disions|disiez|disaient", "dirai|diras|dira|dirons|direz|diront", "dis|dis|dit|dîmes|dîtes|dirent", "dirais|dirais|dirait|dirions|diriez|diraient", "dis|disons|dites", "disant|dit", "dise|dises|dise|disions|disiez|disent", "disse|disses|dît|dissions|dissiez|dissent"}},
    {"écrire", 28,
        {"écris|écris|écrit|écrivons|écrivez|écrivent", "écrivais|écrivais|écrivait|écrivions|écriviez|écrivaient", "écrirai|écriras|écrira|écrirons|écrirez|écriront", "écrivis|écrivis|écrivit|écrivîmes|écrivîtes|écrivirent", "écrirais|écrirais|écrirait|écririons|écririez|écriraient", "écris|écrivons|écrivez", "écrivant|écrit", "écrive|écrives|écrive|écrivions|écriviez|écrivent", "écrivisse|écrivisses|écrivît|écrivissions|écrivissiez|écrivissent"}},
    {"être", 30,
        {"suis|es|est|sommes|êtes|sont", "étais|étais|était|étions|étiez|étaient", "serai|seras|sera|serons|serez|seront", "fus|fus|fut|fûmes|fûtes|furent", "serais|serais|serait|serions|seriez|seraient", "sois|soyons|soyez", "étant|été", "sois|sois|soit|soyons|soyez|soient", "fusse|fusses|fût|fussions|fussiez|fussent"}},
    {"traire", 31,
        {"trais|trais|trait|trayons|trayez|traient", "trayais|trayais|trayait|trayions|trayiez|trayaient", "trairai|trairas|traira|trairons|trairez|trairont", "*|*|*|*|*|*", "trairais|trairais|trairait|trairions|trairiez|trairaient", "trais|trayons|trayez", "trayant|trait", "traie|traies|traie|trayions|trayiez|traient", "*|*|*|*|*|*"}},
    {"faire", 32,
        {"fais|fais|fait|faisons|faites|font", "faisais|faisais|faisait|faisions|faisiez|faisaient", "ferai|feras|fera|ferons|ferez|feront", "fis|fis|fit|fîmes|fîtes|firent", "ferais|ferais|ferait|ferions|feriez|feraient", "fais|faisons|faites", "faisant|fait", "fasse|fasses|fasse|fassions|fassiez|fassent", "fisse|fisses|fît|fissions|fissiez|fissent"}},
    {"foutre", 33,
        {"fous|fous|fout|foutons|foutez|foutent", "foutais|foutais|foutait|foutions|foutiez|foutaient", "foutrai|foutras|foutra|foutrons|foutrez|foutront", "*|*|*|*|*|*", "foutrais|foutrais|foutrait|foutrions|foutriez|foutraient", "fous|foutons|foutez", "foutant|foutu", "foute|foutes|foute|foutions|foutiez|foutent", "*|*|*|*|*|*"}},
    {"frire", 34,
        {"fris|fris|frit|*|*|*", "*|*|*|*|*|*", "frirai|friras|frira|frirons|frirez|friront", "*|*|*|*|*|*", "frirais|frirais|frirait|fririons|fririez|friraient", "fris|*|*", "*|frit", "*|*|*|*|*|*", "*|*|*|*|*|*"}},
    {"lire", 35,
        {"lis|lis|lit|lisons|lisez|lisent", "lisais|lisais|lisait|lisions|lisiez|lisaient", "lirai|liras|lira|lirons|lirez|liront", "lus|lus|lut|lûmes|lûtes|lurent", "lirais|lirais|lirait|lirions|liriez|liraient", "lis|lisons|lisez", "lisant|lu", "lise|lises|lise|lisions|lisiez|lisent", "lusse|lusses|lût|lussions|lussiez|lussent"}},
    {"maudire", 36,
        {"maudis|maudis|maudit|maudissons|maudissez|maudissent", "maudissais|maudissais|maudissait|maudissions|maudissiez|maudissaient", "maudirai|maudiras|maudira|maudirons|maudirez|maudiront", "maudis|maudis|maudit|maudîmes|maudîtes|maudirent", "maudirais|maudirais|maudirait|maudirions|maudiriez|maudiraient", "maudis|maudissons|maudissez", "maudissant|maudit", "maudisse|maudisses|maudisse|maudissions|maudissiez|maudissent", "maudisse|maudisses|maudît|maudissions|maudissiez|maudissent"}},
    {"interdire", 37,
        {"interdis|interdis|interdit|interdisons|interdisez|interdisent", "interdisais|interdisais|interdisait|interdisions|interdisiez|interdisaient", "interdirai|interdiras|interdira|interdirons|interdirez|interdiront", "interdis|interdis|interdit|interdîmes|interdîtes|interdirent", "interdirais|interdirais|interdirait|interdirions|interdiriez|interdiraient", "interdis|interdisons|interdisez", "interdisant|interdit", "interdise|interdises|interdise|interdisions|interdisiez|interdisent", "interdisse|interdisses|interdît|interdissions|interdissiez|interdissent"}},
    {"mettre", 38,
        {"mets|mets|met|mettons|mettez|mettent", "mettais|mettais|mettait|mettions|mettiez|mettaient", "mettrai|mettras|mettra|mettrons|mettrez|mettront", "mis|mis|mit|mîmes|mîtes|mirent", "mettrais|mettrais|mettrait|mettrions|mettriez|mettraient", "mets|mettons|mettez", "mettant|mis", "mette|mettes|mette|mettions|mettiez|mettent", "misse|misses|mît|missions|missiez|missent"}},
    {"moudre", 39,
        {"mouds|mouds|moud|moulons|moulez|moulent", "moulais|moulais|moulait|moulions|mouliez|moulaient", "moudrai|moudras|moudra|moudrons|moudrez|moudront", "moulus|moulus|moulut|moulûmes|moulûtes|moulurent", "moudrais|moudrais|moudrait|moudrions|moudriez|moudraient", "mouds|moulons|moulez", "moulant|moulu", "moule|moules|moule|moulions|mouliez|moulent", "moulusse|moulusses|moulût|moulussions|moulussiez|moulussent"}},
    {"naître", 40,
        {"nais|nais|naît|naissons|naissez|naissent", "naissais|naissais|naissait|naissions|naissiez|naissaient", "naîtrai|naîtras|naîtra|naîtrons|naîtrez|naîtront", "naquis|naquis|naquit|naquîmes|naquîtes|naquirent", "naîtrais|naîtrais|naîtrait|naîtrions|naîtriez|naîtraient", "nais|naissons|naissez", "naissant|né", "naisse|naisses|naisse|naissions|naissiez|naissent", "naquisse|naquisses|naquît|naquissions|naquissiez|naquissent"}},
    {"plaire", 41,
        {"plais|plais|plaît|plaisons|plaisez|plaisent", "plaisais|plaisais|plaisait|plaisions|plaisiez|plaisaient", "plairai|plairas|plaira|plairons|plairez|plairont", "plus|plus|plut|plûmes|plûtes|plurent", "plairais|plairais|plairait|plairions|plairiez|plairaient", "plais|plaisons|plaisez", "plaisant|plu", "plaise|plaises|plaise|plaisions|plaisiez|plaisent", "plusse|plusses|plût|plussions|plussiez|plussent"}},
    {"prendre", 42,
        {"prends|prends|prend|prenons|prenez|prennent", "prenais|prenais|prenait|prenions|preniez|prenaient", "prendrai|prendras|prendra|prendrons|prendrez|prendront", "pris|pris|prit|prîmes|prîtes|prirent", "prendrais|prendrais|prendrait|prendrions|prendriez|prendraient", "prends|prenons|prenez", "prenant|pris", "prenne|prennes|prenne|prenions|preniez|prennent", "prisse|prisses|prît|prissions|prissiez|prissent"}},
    {"rire", 43,
        {"ris|ris|rit|rions|riez|rient", "riais|riais|riait|riions|riiez|riaient", "rirai|riras|rira|rirons|rirez|riront", "ris|ris|rit|rîmes|rîtes|rirent", "rirais|rirais|rirait|ririons|ririez|riraient", "ris|rions|riez", "riant|ri", "rie|ries|rie|riions|riiez|rient", "risse|risses|rît|rissions|rissiez|rissent"}},
    {"connaître", 44,
        {"connais|connais|connaît|connaissons|connaissez|connaissent", "connaissais|connaissais|connaissait|connaissions|connaissiez|connaissaient", "connaîtrai|connaîtras|connaîtra|connaîtrons|connaîtrez|connaîtront", "connus|connus|connut|connûmes|connûtes|connurent", "connaîtrais|connaîtrais|connaîtrait|connaîtrions|connaîtriez|connaîtraient", "connais|connaissons|connaissez", "connaissant|connu", "connaisse|connaisses|connaisse|connaissions|connaissiez|connaissent", "connusse|connusses|connût|connussions|connussiez|connussent"}},
    {"rompre", 45,
        {"romps|romps|rompt|rompons|rompez|rompent", "rompais|rompais|rompait|rompions|rompiez|rompaient", "romprai|rompras|rompra|romprons|romprez|rompront", "rompis|rompis|rompit|rompîmes|rompîtes|rompirent", "romprais|romprais|romprait|romprions|rompriez|rompraient", "romps|rompons|rompez", "rompant|rompu", "rompe|rompes|rompe|rompions|rompiez|rompent", "rompisse|rompisses|rompît|rompissions|rompissiez|rompissent"}},
    {"suivre", 46,
        {"suis|suis|suit|suivons|suivez|suivent", "suivais|suivais|suivait|suivions|suiviez|suivaient", "suivrai|suivras|suivra|suivrons|suivrez|suivront", "suivis|suivis|suivit|suivîmes|suivîtes|suivirent", "suivrais|suivrais|suivrait|suivrions|suivriez|suivraient", "suis|suivons|suivez", "suivant|suivi", "suive|suives|suive|suivions|suiviez|suivent", "suivisse|suivisses|suivît|suivissions|suivissiez|suivissent"}},
    {"taire", 47,
        {"tais|tais|tait|taisons|taisez|taisent", "taisais|taisais|taisait|taisions|taisiez|taisaient", "tairai|tairas|taira|tairons|tairez|tairont", "tus|tus|tut|tûmes|tûtes|turent", "tairais|tairais|tairait|tairions|tairiez|tairaient", "tais|taisons|taisez", "taisant|tu", "taise|taises|taise|taisions|taisiez|taisent", "tusse|tusses|tût|tussions|tussiez|tussent"}},
    {"vaincre", 48,
        {"vaincs|vaincs|vainc|vainquons|vainquez|vainquent", "vainquais|vainquais|vainquait|vainquions|vainquiez|vainquaient", "vaincrai|vaincras|vaincra|vaincrons|vaincrez|vaincront", "vainquis|vainquis|vainquit|vainquîmes|vainquîtes|vainquirent", "vaincrais|vaincrais|vaincrait|vaincrions|vaincriez|vaincraient", "vaincs|vainquons|vainquez", "vainquant|vaincu", "vainque|vainques|vainque|vainquions|vainquiez|vainquent", "vainquisse|vainquisses|vainquît|vainquissions|vainquissiez|vainquissent"}},
    {"vivre", 49,
        {"vis|vis|vit|vivons|vivez|vivent", "vivais|vivais|vivait|vivions|viviez|vivaient", "vivrai|vivras|vivra|vivrons|vivrez|vivront", "vécus|vécus|vécut|vécûmes|vécûtes|vécurent", "vivrais|vivrais|vivrait|vivrions|vivriez|vivraient", "vis|vivons|vivez", "vivant|vécu", "vive|vives|vive|vivions|viviez|vivent", "vécusse|vécusses|vécût|vécussions|vécussiez|vécussent"}},
    {"acquérir", 50,
        {"acquiers|acquiers|acquiert|acquérons|acquérez|acquièrent", "acquérais|acquérais|acquérait|acquérions|acquériez|acquéraient", "acquerrai|acquerras|acquerra|acquerrons|acquerrez|acquerront", "acquis|acquis|acquit|acquîmes|acquîtes|acquirent", "acquerrais|acquerrais|acquerrait|acquerrions|acquerriez|acquerraient", "acquiers|acquérons|acquérez", "acquérant|acquis", "acquière|acquières|acquière|acquérions|acquériez|acquièrent", "acquisse|acquisses|acquît|acquissions|acquissiez|acquissent"}},
    {"apparoir", 51,
        {"*|*|appert|*|*|*", "*|*|*|*|*|*", "*|*|*|*|*|*", "*|*|*|*|*|*", "*|*|*|*|*|*", "*|*|*", "*|*", "*|*|*|*|*|*", "*|*|*|*|*|*"}},
    {"assaillir", 52,
        {"assaille|assailles|assaille|assaillons|assaillez|assaillent", "assaillais|assaillais|assaillait|assaillions|assailliez|assaillaient", "assaillirai|assailliras|assaillira|assaillirons|assaillirez|assailliront", "assaillis|assaillis|assaillit|assaillîmes|assaillîtes|assaillirent", "assaillirais|assaillirais|assaillirait|assaillirions|assailliriez|assailliraient", "assaille|assaillons|assaillez", "assaillant|assailli", "assaille|assailles|assaille|assaillions|assailliez|assaillent", "assaillisse|assaillisses|assaillît|assaillissions|assaillissiez|assaillissent"}},
    {"asseoir", 53,
        {"assieds|assieds|assied|asseyons|asseyez|asseyent", "asseyais|asseyais|asseyait|asseyions|asseyiez|asseyaient", "assiérai|assiéras|assiéra|assiérons|assiérez|assiéront", "assis|assis|assit|assîmes|assîtes|assirent", "assiérais|assiérais|assiérait|assiérions|assiériez|assiéraient", "assieds|asseyons|asseyez", "asseyant|assis", "asseye|asseyes|asseye|asseyions|asseyiez|asseyent", "assisse|assisses|assît|assissions|assissiez|assissent"}},
    {"avoir", 54,
        {"ai|as|a|avons|avez|ont", "avais|avais|avait|avions|aviez|avaient", "aurai|auras|aura|aurons|aurez|auront", "eus|eus|eut|eûmes|eûtes|eurent", "aurais|aurais|aurait|aurions|auriez|auraient", "aie|ayons|ayez", "ayant|eu", "aie|aies|ait|ayons|ayez|aient", "eusse|eusses|eût|eussions|eussiez|eussent"}},
    {"bouillir", 55,
        {"bous|bous|bout|bouillons|bouillez|bouillent", "bouillais|bouillais|bouillait|bouillions|bouilliez|bouillaient", "bouillirai|bouilliras|bouillira|bouillirons|bouillirez|bouilliront", "bouillis|bouillis|bouillit|bouillîmes|bouillîtes|bouillirent", "bouillirais|bouillirais|bouillirait|bouillirions|bouilliriez|bouilliraient", "bous|bouillons|bouillez", "bouillant|bouilli", "bouille|bouilles|bouille|bouillions|bouilliez|bouillent", "bouillisse|bouillisses|bouillît|bouillissions|bouillissiez|bouillissent"}},
    {"chaloir", 56,
        {"*|*|chaut|*|*|*", "*|*|*|*|*|*", "*|*|*|*|*|*", "*|*|*|*|*|*", "*|*|*|*|*|*", "*|*|*", "*|*", "*|*|*|*|*|*", "*|*|*|*|*|*"}},
    {"courir", 57,
        {"cours|cours|court|courons|courez|courent", "courais|courais|courait|courions|couriez|couraient", "courrai|courras|courra|courrons|courrez|courront", "courus|courus|courut|courûmes|courûtes|coururent", "courrais|courrais|courrait|courrions|courriez|courraient", "cours|courons|courez", "courant|couru", "coure|coures|coure|courions|couriez|courent", "courusse|courusses|courût|courussions|courussiez|courussent"}},
    {"cueillir", 58,
        {"cueille|cueilles|cueille|cueillons|cueillez|cueillent", "cueillais|cueillais|cueillait|cueillions|cueilliez|cueillaient", "cueillerai|cueilleras|cueillera|cueillerons|cueillerez|cueilleront", "cueillis|cueillis|cueillit|cueillîmes|cueillîtes|cueillirent", "cueillerais|cueillerais|cueillerait|cueillerions|cueilleriez|cueilleraient", "cueille|cueillons|cueillez", "cueillant|cueilli", "cueille|cueilles|cueille|cueillions|cueilliez|cueillent", "cueillisse|cueillisses|cueillît|cueillissions|cueillissiez|cueillissent"}},
    {"recevoir", 59,
        {"reçois|reçois|reçoit|recevons|recevez|reçoivent", "recevais|recevais|recevait|recevions|receviez|recevaient", "recevrai|recevras|recevra|recevrons|recevrez|recevront", "reçus|reçus|reçut|reçûmes|reçûtes|reçurent", "recevrais|recevrais|recevrait|recevrions|recevriez|recevraient", "reçois|recevons|recevez", "recevant|reçu", "reçoive|reçoives|reçoive|recevions|receviez|reçoivent", "reçusse|reçusses|reçût|reçussions|reçussiez|reçussent"}},
    {"déchoir", 60,
        {"déchois|déchois|déchoit|déchoyons|déchoyez|déchoient", "déchoyais|déchoyais|déchoyait|déchoyions|déchoyiez|déchoyaient", "déchoirai|déchoiras|déchoira|déchoirons|déchoirez|déchoiront", "déchus|déchus|déchut|déchûmes|déchûtes|déchurent", "déchoirais|déchoirais|déchoirait|déchoirions|déchoiriez|déchoiraient", "*|*|*", "*|déchu", "déchoie|déchoies|déchoie|déchoyions|déchoyiez|déchoient", "déchusse|déchusses|déchût|déchussions|déchussiez|déchussent"}},
    {"devoir", 61,
        {"dois|dois|doit|devons|devez|doivent", "devais|devais|devait|devions|deviez|devaient", "devrai|devras|devra|devrons|devrez|devront", "dus|dus|dut|dûmes|dûtes|durent", "devrais|devrais|devrait|devrions|devriez|devraient", "dois|devons|devez", "devant|dû", "doive|doives|doive|devions|deviez|doivent", "dusse|dusses|dût|dussions|dussiez|dussent"}},
    {"dormir", 62,
        {"dors|dors|dort|dormons|dormez|dorment", "dormais|dormais|dormait|dormions|dormiez|dormaient", "dormirai|dormiras|dormira|dormirons|dormirez|dormiront", "dormis|dormis|dormit|dormîmes|dormîtes|dormirent", "dormirais|dormirais|dormirait|dormirions|dormiriez|dormiraient", "dors|dormons|dormez", "dormant|dormi", "dorme|dormes|dorme|dormions|dormiez|dorment", "dormisse|dormisses|dormît|dormissions|dormissiez|dormissent"}},
    {"faillir", 63,
        {"faux|faux|faut|faillons|faillez|faillent", "faillais|faillais|faillait|faillions|failliez|faillaient", "faillirai|failliras|faillira|faillirons|faillirez|failliront", "faillis|faillis|faillit|faillîmes|faillîtes|faillirent", "faillirais|faillirais|faillirait|faillirions|failliriez|failliraient", "*|*|*", "faillant|failli", "faillisse|faillisses|faillisse|faillissions|faillissiez|faillissent", "faillisse|faillisses|faillît|faillissions|faillissiez|faillissent"}},
    {"falloir", 64,
        {"*|*|faut|*|*|*", "*|*|fallait|*|*|*", "*|*|faudra|*|*|*", "*|*|fallut|*|*|*", "*|*|faudrait|*|*|*", "*|*|*", "*|fallu", "*|*|faille|*|*|*", "*|*|fallût|*|*|*"}},
    {"fuir", 65,
        {"fuis|fuis|fuit|fuyons|fuyez|fuient", "fuyais|fuyais|fuyait|fuyions|fuyiez|fuyaient", "fuirai|fuiras|fuira|fuirons|fuirez|fuiront", "fuis|fuis|fuit|fuîmes|fuîtes|fuirent", "fuirais|fuirais|fuirait|fuirions|fuiriez|fuiraient", "fuis|fuyons|fuyez", "fuyant|fui", "fuie|fuies|fuie|fuyions|fuyiez|fuient", "fuisse|fuisses|fuît|fuissions|fuissiez|fuissent"}},
    {"gésir", 66,
        {"gis|gis|gît|gisons|gisez|gisent", "gisais|gisais|gisait|gisions|gisiez|gisaient", "*|*|*|*|*|*", "*|*|*|*|*|*", "*|*|*|*|*|*", "*|*|*", "gisant|*", "*|*|*|*|*|*", "*|*|*|*|*|*"}},
    {"mentir", 67,
        {"mens|mens|ment|mentons|mentez|mentent", "mentais|mentais|mentait|mentions|mentiez|mentaient", "mentirai|mentiras|mentira|mentirons|mentirez|mentiront", "mentis|mentis|mentit|mentîmes|mentîtes|mentirent", "mentirais|mentirais|mentirait|mentirions|mentiriez|mentiraient", "mens|mentons|mentez", "mentant|menti", "mente|mentes|mente|mentions|mentiez|mentent", "mentisse|mentisses|mentît|mentissions|mentissiez|mentissent"}},
    {"mourir", 68,
        {"meurs|meurs|meurt|mourons|mourez|meurent", "mourais|mourais|mourait|mourions|mouriez|mouraient", "mourrai|mourras|mourra|mourrons|mourrez|mourront", "mourus|mourus|mourut|mourûmes|mourûtes|moururent", "mourrais|mourrais|mourrait|mourrions|mourriez|mourraient", "meurs|mourons|mourez", "mourant|mort", "meure|meures|meure|mourions|mouriez|meurent", "mourusse|mourusses|mourût|mourussions|mourussiez|mourussent"}},
    {"mouvoir", 69,
        {"meus|meus|meut|mouvons|mouvez|meuvent", "mouvais|mouvais|mouvait|mouvions|mouviez|mouvaient", "mouvrai|mouvras|mouvra|mouvrons|mouvrez|mouvront", "mus|mus|mut|mûmes|mûtes|murent", "mouvrais|mouvrais|mouvrait|mouvrions|mouvriez|mouvraient", "meus|mouvons|mouvez", "mouvant|mû", "meuve|meuves|meuve|mouvions|mouviez|meuvent", "musse|musses|mût|mussions|mussiez|mussent"}},
    {"offrir", 70,
        {"offre|offres|offre|offrons|offrez|offrent", "offrais|offrais|offrait|offrions|offriez|offraient", "offrirai|offriras|offrira|offrirons|offrirez|offriront", "offris|offris|offrit|offrîmes|offrîtes|offrirent", "offrirais|offrirais|offrirait|offririons|offririez|offriraient", "offre|offrons|offrez", "offrant|offert", "offre|offres|offre|offrions|offriez|offrent", "offrisse|offrisses|offrît|offrissions|offrissiez|offrissent"}},
    {"pleuvoir", 71,
        {"*|*|pleut|*|*|pleuvent", "*|*|pleuvait|*|*|pleuvaient", "*|*|pleuvra|*|*|pleuvront", "*|*|plut|*|*|*", "*|*|pleuvrait|*|*|pleuvraient", "*|*|*", "pleuvant|plu", "*|*|pleuve|*|*|pleuvent", "*|*|plût|*|*|*"}},
    {"pourvoir", 72,
        {"pourvois|pourvois|pourvoit|pourvoyons|pourvoyez|pourvoient", "pourvoyais|pourvoyais|pourvoyait|pourvoyions|pourvoyiez|pourvoyaient", "pourvoirai|pourvoiras|pourvoira|pourvoirons|pourvoirez|pourvoiront", "pourvus|pourvus|pourvut|pourvûmes|pourvûtes|pourvurent", "pourvoirais|pourvoirais|pourvoirait|pourvoirions|pourvoiriez|pourvoiraient", "pourvois|pourvoyons|pourvoyez", "pourvoyant|pourvu", "pourvoie|pourvoies|pourvoie|pourvoyions|pourvoyiez|pourvoient", "pourvusse|pourvusses|pourvût|pourvussions|pourvussiez|pourvussent"}},
    {"pouvoir", 73,
        {"peux|peux|peut|pouvons|pouvez|peuvent", "pouvais|pouvais|pouvait|pouvions|pouviez|pouvaient", "pourrai|pourras|pourra|pourrons|pourrez|pourront", "pus|pus|put|pûmes|pûtes|purent", "pourrais|pourrais|pourrait|pourrions|pourriez|pourraient", "*|*|*", "pouvant|pu", "puisse|puisses|puisse|puissions|puissiez|puissent", "pusse|pusses|pût|pussions|pussiez|pussent"}},
    {"prévaloir", 74,
        {"prévaux|prévaux|prévaut|prévalons|prévalez|prévalent", "prévalais|prévalais|prévalait|prévalions|prévaliez|prévalaient", "prévaudrai|prévaudras|prévaudra|prévaudrons|prévaudrez|prévaudront", "prévalus|prévalus|prévalut|prévalûmes|prévalûtes|prévalurent", "prévaudrais|prévaudrais|prévaudrait|prévaudrions|prévaudriez|prévaudraient", "prévaux|prévalons|prévalez", "prévalant|prévalu", "prévale|prévales|prévale|prévalions|prévaliez|prévalent", "prévalusse|prévalusses|prévalût|prévalussions|prévalussiez|prévalussent"}},
    {"prévoir", 75,
        {"prévois|prévois|prévoit|prévoyons|prévoyez|prévoient", "prévoyais|prévoyais|prévoyait|prévoyions|prévoyiez|prévoyaient", "prévoirai|prévoiras|prévoira|prévoirons|prévoirez|prévoiront", "prévis|prévis|prévit|prévîmes|prévîtes|prévirent", "prévoirais|prévoirais|prévoirait|prévoirions|prévoiriez|prévoiraient", "prévois|prévoyons|prévoyez", "prévoyant|prévu", "prévoie|prévoies|prévoie|prévoyions|prévoyiez|prévoient", "prévisse|prévisses|prévît|prévissions|prévissiez|prévissent"}},
    {"promouvoir", 76,
        {"promeus|promeus|promeut|promouvons|promouvez|promeuvent", "promouvais|promouvais|promouvait|promouvions|promouviez|promouvaient", "promouvrai|promouvras|promouvra|promouvrons|promouvrez|promouvront", "promus|promus|promut|promûmes|promûtes|promurent", "promouvrais|promouvrais|promouvrait|promouvrions|promouvriez|promouvraient", "promeus|promouvons|promouvez", "promouvant|promu", "promeuve|promeuves|promeuve|promouvions|promouviez|promeuvent", "promusse|promusses|promût|promussions|promussiez|promussent"}},
    {"savoir", 77,
        {"sais|sais|sait|savons|savez|savent", "savais|savais|savait|savions|saviez|savaient", "saurai|sauras|saura|saurons|saurez|sauront", "sus|sus|sut|sûmes|sûtes|surent", "saurais|saurais|saurait|saurions|sauriez|sauraient", "sache|sachons|sachez", "sachant|su", "sache|saches|sache|sachions|sachiez|sachent", "susse|susses|sût|sussions|sussiez|sussent"}},
    {"seoir", 78,
        {"*|*|sied|*|*|siéent", "*|*|seyait|*|*|seyaient", "*|*|siéra|*|*|siéront", "*|*|*|*|*|*", "*|*|siérait|*|*|siéraient", "*|*|*", "seyant|sis", "*|*|siée|*|*|siéent", "*|*|*|*|*|*"}},
    {"servir", 79,
        {"sers|sers|sert|servons|servez|servent", "servais|servais|servait|servions|serviez|servaient", "servirai|serviras|servira|servirons|servirez|serviront", "servis|servis|servit|servîmes|servîtes|servirent", "servirais|servirais|servirait|servirions|serviriez|serviraient", "sers|servons|servez", "servant|servi", "serve|serves|serve|servions|serviez|servent", "servisse|servisses|servît|servissions|servissiez|servissent"}},
    {"surseoir", 80,
        {"sursois|sursois|sursoit|sursoyons|sursoyez|sursoient", "sursoyais|sursoyais|sursoyait|sursoyions|sursoyiez|sursoyaient", "surseoirai|surseoiras|surseoira|surseoirons|surseoirez|surseoiront", "sursis|sursis|sursit|sursîmes|sursîtes|sursirent", "surseoirais|surseoirais|surseoirait|surseoirions|surseoiriez|surseoiraient", "sursois|sursoyons|sursoyez", "sursoyant|sursis", "sursoie|sursoies|sursoie|sursoyions|sursoyiez|sursoient", "sursisse|sursisses|sursît|sursissions|sursissiez|sursissent"}},
    {"venir", 81,
        {"viens|viens|vient|venons|venez|viennent", "venais|venais|venait|venions|veniez|venaient", "viendrai|viendras|viendra|viendrons|viendrez|viendront", "vins|vins|vint|vînmes|vîntes|vinrent", "viendrais|viendrais|viendrait|viendrions|viendriez|viendraient", "viens|venons|venez", "venant|venu", "vienne|viennes|vienne|venions|veniez|viennent", "vinsse|vinsses|vînt|vinssions|vinssiez|vinssent"}},
    {"valoir", 82,
        {"vaux|vaux|vaut|valons|valez|valent", "valais|valais|valait|valions|valiez|valaient", "vaudrai|vaudras|vaudra|vaudrons|vaudrez|vaudront", "valus|valus|valut|valûmes|valûtes|valurent", "vaudrais|vaudrais|vaudrait|vaudrions|vaudriez|vaudraient", "vaux|valons|valez", "valant|valu", "vaille|vailles|vaille|valions|valiez|vaillent", "valusse|valusses|valût|valussions|valussiez|valussent"}},
    {"vêtir", 83,
        {"vêts|vêts|vêt|vêtons|vêtez|vêtent", "vêtais|vêtais|vêtait|vêtions|vêtiez|vêtaient", "vêtirai|vêtiras|vêtira|vêtirons|vêtirez|vêtiront", "vêtis|vêtis|vêtit|vêtîmes|vêtîtes|vêtirent", "vêtirais|vêtirais|vêtirait|vêtirions|vêtiriez|vêtiraient", "vêts|vêtons|vêtez", "vêtant|vêtu", "vête|vêtes|vête|vêtions|vêtiez|vêtent", "vêtisse|vêtisses|vêtît|vêtissions|vêtissiez|vêtissent"}},
    {"voir", 84,
        {"vois|vois|voit|voyons|voyez|voient", "voyais|voyais|voyait|voyions|voyiez|voyaient", "verrai|verras|verra|verrons|verrez|verront", "vis|vis|vit|vîmes|vîtes|virent", "verrais|verrais|verrait|verrions|verriez|verraient", "vois|voyons|voyez", "voyant|vu", "voie|voies|voie|voyions|voyiez|voient", "visse|visses|vît|vissions|vissiez|vissent"}},
    {"vouloir", 85,
        {"veux|veux|veut|voulons|voulez|veulent", "voulais|voulais|voulait|voulions|vouliez|voulaient", "voudrai|voudras|voudra|voudrons|voudrez|voudront", "voulus|voulus|voulut|voulûmes|voulûtes|voulurent", "voudrais|voudrais|voudrait|voudrions|voudriez|voudraient", "veuille|veuillons|veuillez", "voulant|voulu", "veuille|veuilles|veuille|voulions|vouliez|veuillent", "voulusse|voulusses|voulût|voulussions|voulussiez|voulussent"}},
    {"dépecer", 86,
        {"dépèce|dépèces|dépèce|dépeçons|dépecez|dépècent", "dépeçais|dépeçais|dépeçait|dépecions|dépeciez|dépeçaient", "dépècerai|dépèceras|dépècera|dépècerons|dépècerez|dépèceront", "dépeçai|dépeças|dépeça|dépeçâmes|dépeçâtes|dépecèrent", "dépècerais|dépècerais|dépècerait|dépècerions|dépèceriez|dépèceraient", "dépèce|dépeçons|dépecez", "dépeçant|dépecé", "dépèce|dépèces|dépèce|dépecions|dépeciez|dépècent", "dépeçasse|dépeçasses|dépeçât|dépeçassions|dépeçassiez|dépeçassent"}},
    {"céder", 88,
        {"cède|cèdes|cède|cédons|cédez|cèdent", "cédais|cédais|cédait|cédions|cédiez|cédaient", "céderai|céderas|cédera|céderons|céderez|céderont", "cédai|cédas|céda|cédâmes|cédâtes|cédèrent", "céderais|céderais|céderait|céderions|céderiez|céderaient", "cède|cédons|cédez", "cédant|cédé", "cède|cèdes|cède|cédions|cédiez|cèdent", "cédasse|cédasses|cédât|cédassions|cédassiez|cédassent"}},
    {"lever", 89,
        {"lève|lèves|lève|levons|levez|lèvent", "levais|levais|levait|levions|leviez|levaient", "lèverai|lèveras|lèvera|lèverons|lèverez|lèveront", "levai|levas|leva|levâmes|levâtes|levèrent", "lèverais|lèverais|lèverait|lèverions|lèveriez|lèveraient", "lève|levons|levez", "levant|levé", "lève|lèves|lève|levions|leviez|lèvent", "levasse|levasses|levât|levassions|levassiez|levassent"}},
    {"amuïr", 90,
        {"amuïs|amuïs|amuït|amuïssons|amuïssez|amuïssent", "amuïssais|amuïssais|amuïssait|amuïssions|amuïssiez|amuïssaient", "amuïrai|amuïras|amuïra|amuïrons|amuïrez|amuïront", "amuïs|amuïs|amuït|amuïmes|amuïtes|amuïrent", "amuïrais|amuïrais|amuïrait|amuïrions|amuïriez|amuïraient", "amuïs|amuïssons|amuïssez", "amuïssant|amuï", "amuïsse|amuïsses|amuïsse|amuïssions|amuïssiez|amuïssent", "amuïsse|amuïsses|amuït|amuïssions|amuïssiez|amuïssent"}},
    {"haïr", 91,
        {"hais|hais|hait|haïssons|haïssez|haïssent", "haïssais|haïssais|haïssait|haïssions|haïssiez|haïssaient", "haïrai|haïras|haïra|haïrons|haïrez|haïront", "haïs|haïs|haït|haïmes|haïtes|haïrent", "haïrais|haïrais|haïrait|haïrions|haïriez|haïraient", "hais|haïssons|haïssez", "haïssant|haï", "haïsse|haïsses|haïsse|haïssions|haïssiez|haïssent", "haïsse|haïsses|haït|haïssions|haïssiez|haïssent"}},
    {"essuyer", 12,
        {"essuie|essuies|essuie|essuyons|essuyez|essuient", "essuyais|essuyais|essuyait|essuyions|essuyiez|essuyaient", "essuierai|essuieras|essuiera|essuierons|essuierez|essuieront", "essuyai|essuyas|essuya|essuyâmes|essuyâtes|essuyèrent", "essuierais|essuierais|essuierait|essuierions|essuieriez|essuieraient", "essuie|essuyons|essuyez", "essuyant|essuyé", "essuie|essuies|essuie|essuyions|essuyiez|essuient", "essuyasse|essuyasses|essuyât|essuyassions|essuyassiez|essuyassent"}},
    {"croître", 26,
        {"croîs|croîs|croît|croissons|croissez|croissent", "croissais|croissais|croissait|croissions|croissiez|croissaient", "croîtrai|croîtras|croîtra|croîtrons|croîtrez|croîtront", "crûs|crûs|crût|crûmes|crûtes|crûrent", "croîtrais|croîtrais|croîtrait|croîtrions|croîtriez|croîtraient", "croîs|croissons|croissez", "croissant|crû", "croisse|croisses|croisse|croissions|croissiez|croissent", "crûsse|crûsses|crût|crûssions|crûssiez|crûssent"}},
    {"rapiécer", 87,
        {"rapièce|rapièces|rapièce|rapiéçons|rapiécez|rapiècent", "rapiéçais|rapiéçais|rapiéçait|rapiécions|rapiéciez|rapiéçaient", "rapiécerai|rapiéceras|rapiécera|rapiécerons|rapiécerez|rapiéceront", "rapiéçai|rapiéças|rapiéça|rapiéçâmes|rapiéçâtes|rapiécèrent", "rapiécerais|rapiécerais|rapiécerait|rapiécerions|rapiéceriez|rapiéceraient", "rapièce|rapiéçons|rapiécez", "rapiéçant|rapiécé", "rapièce|rapièces|rapièce|rapiécions|rapiéciez|rapiècent", "rapiéçasse|rapiéçasses|rapiéçât|rapiéçassions|rapiéçassiez|rapiéçassent"}},
    {"ouïr", 92,
        {"ouïs|ouïs|ouït|ouïssons|ouïssez|ouïssent", "*|*|*|*|*|*", "ouïrai|ouïras|ouïra|ouïrons|ouïrez|ouïront", "ouïs|ouïs|ouït|ouïmes|ouïtes|ouïrent", "ouïrais|ouïrais|ouïrait|ouïrions|ouïriez|ouïraient", "*|*|*", "oyant|ouï", "*|*|*|*|*|*", "ouïsse|ouïsses|ouït|ouïssions|ouïssiez|ouïssent"}},
};
// clang-format on

// Tense of each field of ModelCase::tenses (6 = participles).
constexpr int kCaseTense[9] = {TensePresent, TenseImperfect, TenseFuture, TensePreterite, TenseConditional,
    TenseImperative, -1, TensePresentSubjunctive, TenseImperfectSubjunctive};

} // namespace

class TestFrench : public QObject {
    Q_OBJECT

private slots:
    void persons_data();
    void persons();
    void participles_data();
    void participles();
    void modelKeys_data();
    void modelKeys();
    void everyModel_data();
    void everyModel();
    void refusals_data();
    void refusals();
    void futureSubjunctiveIsRefused();
    void longInputNeverOverflows_data();
    void longInputNeverOverflows();
    void engineAloneStaysInItsRows();
};

void TestFrench::persons_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QString>("forms");     // rows 0-5
    QTest::addColumn<QString>("phrases");   // rows 0-5; empty: not checked
    QTest::addColumn<QString>("irregular"); // rows 0-5; empty: not checked
    QTest::addColumn<QString>("infinitive"); // row 8; empty: not checked
    QTest::addColumn<bool>("reflexive");

    auto row = [](const char* name, const char* verb, int tense, const char* f, const char* p, const char* irr,
                   const char* inf, bool refl) {
        QTest::newRow(name) << QString::fromUtf8(verb) << tense << QString::fromUtf8(f) << QString::fromUtf8(p)
                            << QString::fromUtf8(irr) << QString::fromUtf8(inf) << refl;
    };
    row("parler present", "parler", TensePresent, "parle|parles|parle|parlons|parlez|parlent",
        "je parle|tu parles|il parle|nous parlons|vous parlez|ils parlent", "000000", "parler", false);
    row("upper case", "Parler", TensePresent, "parle|parles|parle|parlons|parlez|parlent", "", "", "parler", false);
    row("aimer present", "aimer", TensePresent, "aime|aimes|aime|aimons|aimez|aiment",
        "j'aime|tu aimes|il aime|nous aimons|vous aimez|ils aiment", "", "", false);
    row("aimer pres. subj.", "aimer", TensePresentSubjunctive, "aime|aimes|aime|aimions|aimiez|aiment",
        "que j'aime|que tu aimes|qu'il aime|que nous aimions|que vous aimiez|qu'ils aiment", "", "", false);
    row("partir impf. subj.", "partir", TenseImperfectSubjunctive,
        "partisse|partisses|partît|partissions|partissiez|partissent",
        "que je partisse|que tu partisses|qu'il partît|que nous partissions|que vous partissiez|qu'ils partissent",
        "000000", "", false);
    row("se laver", "se laver", TensePresent, "lave|laves|lave|lavons|lavez|lavent",
        "je me lave|tu te laves|il se lave|nous nous lavons|vous vous lavez|ils se lavent", "", "se laver", true);
    row("s'appeler", "s'appeler", TensePresent, "appelle|appelles|appelle|appelons|appelez|appellent",
        "je m'appelle|tu t'appelles|il s'appelle|nous nous appelons|vous vous appelez|ils s'appellent", "", "s'appeler",
        true);
    row("aller present", "aller", TensePresent, "vais|vas|va|allons|allez|vont",
        "je vais|tu vas|il va|nous allons|vous allez|ils vont", "111111", "aller", false);
    row("aller imperfect", "aller", TenseImperfect, "allais|allais|allait|allions|alliez|allaient", "", "000000", "",
        false);
    row("lever", "lever", TensePresent, "lève|lèves|lève|levons|levez|lèvent", "", "", "", false);
    row("se lever", "se lever", TensePresent, "lève|lèves|lève|levons|levez|lèvent",
        "je me lève|tu te lèves|il se lève|nous nous levons|vous vous levez|ils se lèvent", "", "se lever", true);
    row("finir imperative", "finir", TenseImperative, "ne finis pas|finis|finis|finissons|finissez|finissez",
        "ne finis pas|finis|finis|finissons|finissez|finissez", "", "", false);
    row("se lever imperative", "se lever", TenseImperative,
        "ne te lève pas|lève-toi|lève-toi|levons-nous|levez-vous|levez-vous",
        "ne te lève pas|lève-toi|lève-toi|levons-nous|levez-vous|levez-vous", "", "se lever", true);
    row("s'appeler imperative", "s'appeler", TenseImperative,
        "ne t'appelle pas|appelle-toi|appelle-toi|appelons-nous|appelez-vous|appelez-vous", "", "", "s'appeler", true);
    row("haïr", "haïr", TensePresent, "hais|hais|hait|haïssons|haïssez|haïssent",
        "je hais|tu hais|il hait|nous haïssons|vous haïssez|ils haïssent", "", "haïr", false);
    row("haïr imperative", "haïr", TenseImperative, "ne hais pas|hais|hais|haïssons|haïssez|haïssez", "", "", "haïr",
        false);
    // ne elides before a vowel or a mute h, as je does; not before an aspirated h.
    row("aimer imperative", "aimer", TenseImperative, "n'aime pas|aime|aime|aimons|aimez|aimez",
        "n'aime pas|aime|aime|aimons|aimez|aimez", "", "", false);
    row("écouter imperative", "écouter", TenseImperative, "n'écoute pas|écoute|écoute|écoutons|écoutez|écoutez",
        "n'écoute pas|écoute|écoute|écoutons|écoutez|écoutez", "", "", false);
    row("habiter imperative", "habiter", TenseImperative, "n'habite pas|habite|habite|habitons|habitez|habitez",
        "n'habite pas|habite|habite|habitons|habitez|habitez", "", "", false);
    row("entraîner imperative", "entraîner", TenseImperative,
        "n'entraîne pas|entraîne|entraîne|entraînons|entraînez|entraînez",
        "n'entraîne pas|entraîne|entraîne|entraînons|entraînez|entraînez", "", "", false);
    row("aller imperative", "aller", TenseImperative, "ne va pas|va|va|allons|allez|allez", "", "", "", false); // by the form
    row("ôter imperative", "ôter", TenseImperative, "n'ôte pas|ôte|ôte|ôtons|ôtez|ôtez", "", "", "", false);
    row("oublier imperative", "oublier", TenseImperative, "n'oublie pas|oublie|oublie|oublions|oubliez|oubliez", "",
        "", "", false);
    row("hurler imperative", "hurler", TenseImperative, "ne hurle pas|hurle|hurle|hurlons|hurlez|hurlez", "", "", "",
        false);
    row("haleter imperative", "haleter", TenseImperative, "ne halète pas|halète|halète|haletons|haletez|haletez", "",
        "", "", false);
    row("hannetonner", "hannetonner", TensePresent, "hannetonne|hannetonnes|hannetonne|hannetonnons|hannetonnez|hannetonnent",
        "je hannetonne|tu hannetonnes|il hannetonne|nous hannetonnons|vous hannetonnez|ils hannetonnent", "", "", false);
    row("hannetonner imperative", "hannetonner", TenseImperative,
        "ne hannetonne pas|hannetonne|hannetonne|hannetonnons|hannetonnez|hannetonnez", "", "", "", false);
    row("yodler imperative", "yodler", TenseImperative, "ne yodle pas|yodle|yodle|yodlons|yodlez|yodlez", "", "", "",
        false);
    row("s'habiller imperative", "s'habiller", TenseImperative,
        "ne t'habille pas|habille-toi|habille-toi|habillons-nous|habillez-vous|habillez-vous", "", "", "s'habiller",
        true);
    row("obéir à imperative", "obéir à", TenseImperative, "n'obéis pas à|obéis à|obéis à|obéissons à|obéissez à|obéissez à",
        "", "", "", false);
    row("s'entrehaïr", "s'entrehaïr", TensePresent, "entrehais|entrehais|entrehait|entrehaïssons|entrehaïssez|entrehaïssent",
        "", "", "s'entrehaïr", true);
    row("battre", "battre", TensePresent, "bats|bats|bat|battons|battez|battent", "", "111000", "", false);
    row("rendre", "rendre", TensePresent, "rends|rends|rend|rendons|rendez|rendent", "", "000000", "", false);
    row("obéir", "obéir", TensePresent, "obéis|obéis|obéit|obéissons|obéissez|obéissent",
        "j'obéis|tu obéis|il obéit|nous obéissons|vous obéissez|ils obéissent", "", "", false);
    row("créer", "créer", TenseFuture, "créerai|créeras|créera|créerons|créerez|créeront", "", "", "", false);
    row("être conditional", "être", TenseConditional, "serais|serais|serait|serions|seriez|seraient",
        "je serais|tu serais|il serait|nous serions|vous seriez|ils seraient", "111111", "", false);
    row("avoir present", "avoir", TensePresent, "ai|as|a|avons|avez|ont",
        "j'ai|tu as|il a|nous avons|vous avez|ils ont", "", "", false);
    row("ôter", "ôter", TensePresent, "ôte|ôtes|ôte|ôtons|ôtez|ôtent", "j'ôte|tu ôtes|il ôte|nous ôtons|vous ôtez|ils ôtent",
        "", "", false);
    row("habiter", "habiter", TensePresent, "habite|habites|habite|habitons|habitez|habitent",
        "j'habite|tu habites|il habite|nous habitons|vous habitez|ils habitent", "", "", false);
    row("hurler", "hurler", TensePresent, "hurle|hurles|hurle|hurlons|hurlez|hurlent",
        "je hurle|tu hurles|il hurle|nous hurlons|vous hurlez|ils hurlent", "", "", false);
    row("se hâter", "se hâter", TensePresent, "hâte|hâtes|hâte|hâtons|hâtez|hâtent",
        "je me hâte|tu te hâtes|il se hâte|nous nous hâtons|vous vous hâtez|ils se hâtent", "", "se hâter", true);
    row("se hâter imperative", "se hâter", TenseImperative,
        "ne te hâte pas|hâte-toi|hâte-toi|hâtons-nous|hâtez-vous|hâtez-vous", "", "", "", true);
    row("s'éveiller", "s'éveiller", TensePresent, "éveille|éveilles|éveille|éveillons|éveillez|éveillent",
        "je m'éveille|tu t'éveilles|il s'éveille|nous nous éveillons|vous vous éveillez|ils s'éveillent", "",
        "s'éveiller", true);
    row("tenir compte", "tenir compte", TensePresent,
        "tiens compte|tiens compte|tient compte|tenons compte|tenez compte|tiennent compte",
        "je tiens compte|tu tiens compte|il tient compte|nous tenons compte|vous tenez compte|ils tiennent compte", "",
        "tenir compte", false);
    row("aller à pied imperative", "aller à pied", TenseImperative,
        "ne va pas à pied|va à pied|va à pied|allons à pied|allez à pied|allez à pied",
        "ne va pas à pied|va à pied|va à pied|allons à pied|allez à pied|allez à pied", "", "aller à pied", false);
    row("cut at a comma", "parler, dire", TensePresent, "parle|parles|parle|parlons|parlez|parlent", "", "", "parler",
        false);
    row("clore", "clore", TensePresent, "clos|clos|clôt|closons|closez|closent", "", "", "", false);
    row("éclore", "éclore", TensePresent, "éclos|éclos|éclot|éclosons|éclosez|éclosent", "", "", "", false);
}

void TestFrench::persons()
{
    QFETCH(QString, verb);
    QFETCH(int, tense);
    QFETCH(QString, forms);
    QFETCH(QString, phrases);
    QFETCH(QString, irregular);
    QFETCH(QString, infinitive);
    QFETCH(bool, reflexive);

    ConjResult r;
    QVERIFY(conj(verb, tense, r));
    QCOMPARE(::forms(r), forms);
    if (!phrases.isEmpty())
        QCOMPARE(::phrases(r), phrases);
    if (!irregular.isEmpty())
        QCOMPARE(flags(r), irregular);
    if (!infinitive.isEmpty())
        QCOMPARE(text(r.form(8)), infinitive);
    QCOMPARE(r.Reflexive, reflexive);
    // Participles are the same in the phrases; row 8 of the phrases keeps the card text.
    QCOMPARE(text(r.phrase(6)), text(r.form(6)));
    QCOMPARE(text(r.phrase(7)), text(r.form(7)));
    QCOMPARE(text(r.phrase(8)), verb);
}

void TestFrench::participles_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("past");
    QTest::addColumn<QString>("present");

    auto row = [](const char* verb, const char* past, const char* present) {
        QTest::newRow(verb) << QString::fromUtf8(verb) << QString::fromUtf8(past) << QString::fromUtf8(present);
    };
    row("parler", "parlé", "parlant");
    row("rendre", "rendu", "rendant");
    row("finir", "fini", "finissant");
    row("messeoir", "*", "messéant");
    row("assoir", "assis", "assoyant");
    row("rassoir", "rassis", "rassoyant");
    row("repourvoir", "repourvu", "repourvoyant");
    row("échoir", "échu", "échéant");
    row("ouïr", "ouï", "oyant");
    row("amuïr", "amuï", "amuïssant");
    row("haïr", "haï", "haïssant");
    row("croître", "crû", "croissant");
    row("recroître", "recrû", "recroissant");
    row("accroître", "accru", "accroissant");
    row("décroître", "décru", "décroissant");
    row("devoir", "dû", "devant");
    row("redevoir", "redû", "redevant");
    row("mouvoir", "mû", "mouvant");
    row("émouvoir", "ému", "émouvant");
    row("suffire", "suffi", "suffisant");
    row("confire", "confit", "confisant");
    row("circoncire", "circoncis", "circoncisant");
    row("occire", "occis", "*");
    row("conclure", "conclu", "concluant");
    row("exclure", "exclu", "excluant");
    row("inclure", "inclus", "incluant");
    row("occlure", "occlus", "occluant");
    row("conduire", "conduit", "conduisant");
    row("cuire", "cuit", "cuisant");
    row("luire", "lui", "luisant");
    row("reluire", "relui", "reluisant");
    row("nuire", "nui", "nuisant");
    row("résoudre", "résolu", "résolvant");
    row("absoudre", "absous", "absolvant");
    row("dissoudre", "dissous", "dissolvant");
    row("naître", "né", "naissant");
    row("mourir", "mort", "mourant");
    row("ouvrir", "ouvert", "ouvrant");
    row("prendre", "pris", "prenant");
    row("asseoir", "assis", "asseyant");
    row("surseoir", "sursis", "sursoyant");
    row("peindre", "peint", "peignant");
    row("joindre", "joint", "joignant");
    row("faillir", "failli", "faillant");
}

void TestFrench::participles()
{
    QFETCH(QString, verb);
    QFETCH(QString, past);
    QFETCH(QString, present);
    for (int tense = 0; tense < 8; ++tense) {
        ConjResult r;
        QVERIFY(conj(verb, tense, r));
        if (past != "*")
            QCOMPARE(text(r.form(6)), past);
        if (present != "*")
            QCOMPARE(text(r.form(7)), present);
    }
}

void TestFrench::modelKeys_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("model");

    auto row = [](const char* verb, int model) { QTest::newRow(verb) << QString::fromUtf8(verb) << model; };
    // Whole-word keys against endings.
    row("rendre", 2);
    row("prendre", 42);
    row("apprendre", 42);
    row("vendre", 2);
    row("partir", 67);
    row("repartir", 67);
    row("répartir", 3);
    row("peler", 89);
    row("épeler", 7);
    row("appeler", 7);
    row("recéler", 88);
    row("acheter", 5);
    row("racheter", 5);
    row("jeter", 9);
    row("chucheter", 1);
    row("compléter", 88);
    row("mouvoir", 69);
    row("émouvoir", 76);
    row("voir", 84);
    row("entrevoir", 84);
    row("prévoir", 75);
    row("payer", 13);
    row("repayer", 10);
    row("sous-payer", 10);
    row("bayer", 1);
    row("envoyer", 8);
    row("renvoyer", 8);
    row("asservir", 3);
    row("desservir", 79);
    row("dire", 27);
    row("maudire", 36);
    row("contredire", 37);
    row("sourire", 43);
    row("connaître", 44);
    row("renaître", 40);
    row("paraître", 44);
    // Accented third letter from the end, two-letter fall-backs.
    row("créer", 1);
    row("obéir", 3);
    row("céder", 88);
    row("rapiécer", 87);
    row("dépecer", 86);
    row("lever", 89);
    row("amuïr", 90);
    row("haïr", 91);
    row("ouïr", 92);
    row("parler", 1);
    row("finir", 3);
    // No key matches: the bucket's last entry.
    row("zoir", 0);
    row("zzure", 0);
    row("faber", 1);
}

void TestFrench::modelKeys()
{
    QFETCH(QString, verb);
    QFETCH(int, model);
    ConjResult r;
    QVERIFY(conj(verb, TensePresent, r));
    QCOMPARE(r.Model, model);
}

void TestFrench::everyModel_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < std::size(kModelCases); ++i)
        QTest::newRow(kModelCases[i].verb) << static_cast<int>(i);
}

void TestFrench::everyModel()
{
    QFETCH(int, index);
    const ModelCase& c = kModelCases[index];
    const QString verb = QString::fromUtf8(c.verb);
    for (int field = 0; field < 9; ++field) {
        const QStringList want = QString::fromUtf8(c.tenses[field]).split('|');
        ConjResult r;
        const int tense = field == 6 ? TensePresent : kCaseTense[field];
        QVERIFY(conj(verb, tense, r));
        QCOMPARE(r.Model, c.model);
        // Rows compared for this field.
        std::vector<int> rows;
        if (field == 5)
            rows = {1, 3, 4};
        else if (field == 6)
            rows = {7, 6};
        else
            rows = {0, 1, 2, 3, 4, 5};
        QCOMPARE(static_cast<size_t>(want.size()), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            if (want[static_cast<int>(i)] == "*")
                continue;
            const QString got = text(r.form(rows[i]));
            if (got != want[static_cast<int>(i)])
                QFAIL(qPrintable(QString("%1, tense %2, row %3: got %4, expected %5")
                                     .arg(verb)
                                     .arg(tense)
                                     .arg(rows[i])
                                     .arg(got, want[static_cast<int>(i)])));
        }
        if (field == 5 && want[0] != "*") {
            // ne elides before a vowel or a mute h (n'aie pas), not before haïr's h.
            const bool elided = QString::fromUtf8("aeiouhâéèêîôû").contains(want[0].front())
                && verb != QString::fromUtf8("haïr");
            QCOMPARE(text(r.form(0)), (elided ? "n'" : "ne ") + want[0] + " pas");
            QCOMPARE(text(r.form(2)), want[0]);
        }
    }
}

void TestFrench::refusals_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("message"); // empty: refused silently

    auto row = [](const char* name, const char* card, const char* message) {
        QTest::newRow(name) << QString::fromUtf8(card) << QString::fromUtf8(message);
    };
    row("two letters", "va", "The word [ va ] is not a French infinitive.");
    row("reflexive with two letters", "se va", "The word [ se va ] is not a French infinitive.");
    row("21 letters", "anticonstitutionneler", "The word [ anticonstitutionneler ] is not a French infinitive.");
    row("ends in -oi", "emploi", "The word [ emploi ] is not an infinitive.");
    row("noun", "maison", "The word [ maison ] is not an infinitive.");
    row("empty", "", "The word [  ] is not a French infinitive.");
    row("blank first", " parler", "The word [  parler ] is not a French infinitive.");
}

void TestFrench::refusals()
{
    QFETCH(QString, card);
    QFETCH(QString, message);

    ConjResult r;
    QVERIFY(!conj(card, TensePresent, r)); // messages off: silent
    MessageLog log;
    QVERIFY(!conj(card, TensePresent, r, &log));
    QCOMPARE(log.shown.size(), size_t(1));
    QCOMPARE(text(log.shown[0].text), message);
    QCOMPARE(QString::fromStdString(log.shown[0].caption), QString("Input Error"));
    QVERIFY(log.shown[0].icon == ConjIcon::Information);
}

void TestFrench::futureSubjunctiveIsRefused()
{
    MessageLog log;
    ConjResult r;
    QVERIFY(!conj("parler", TenseFutureSubjunctive, r, &log));
    QVERIFY(log.shown.empty());
    for (int tense = 0; tense < 8; ++tense)
        QVERIFY(conj("parler", tense, r, &log));
    QVERIFY(log.shown.empty());
}

void TestFrench::longInputNeverOverflows_data()
{
    QTest::addColumn<QByteArray>("card"); // code page 1252
    const QByteArray verb20 = "abcdefghijklmnopqrer"; // 20 letters, the longest verb taken
    QTest::newRow("long verb") << verb20;
    QTest::newRow("long verb and words") << verb20 + " " + QByteArray(600, 'x');
    QTest::newRow("reflexive long verb and words") << "se " + verb20 + " " + QByteArray(600, '\xE9');
    QTest::newRow("elided reflexive and words") << "s'" + verb20 + " " + QByteArray(600, 'y');
    QTest::newRow("one huge word") << QByteArray(5000, 'e') + "r";
    QTest::newRow("many blanks") << "aller" + QByteArray(300, ' ');
    QTest::newRow("long irregular") << "se ressouvenir de " + QByteArray(200, 'z');
}

void TestFrench::longInputNeverOverflows()
{
    QFETCH(QByteArray, card);
    struct Guarded {
        char before[64];
        ConjResult r;
        char after[64];
    };
    Guarded g;
    std::memset(g.before, 0x5A, sizeof g.before);
    std::memset(g.after, 0x5A, sizeof g.after);
    const std::string_view text(card.constData(), static_cast<size_t>(card.size()));
    for (int tense = 0; tense < kConjTenses; ++tense) {
        // Through the service (which keeps 35 characters) and through the engine
        // with the whole text.
        Conjugate(1, text, tense, g.r);
        if (ConjugateFrench(text, tense, g.r, nullptr))
            FrenchPronouns(g.r, tense);
        for (int row = 0; row < kConjRows; ++row) {
            QVERIFY(std::memchr(g.r.Forms[static_cast<size_t>(row)].data(), 0, kConjRowSize) != nullptr);
            QVERIFY(std::memchr(g.r.Phrases[static_cast<size_t>(row)].data(), 0, kConjRowSize) != nullptr);
        }
    }
    for (char c : g.before)
        QCOMPARE(c, char(0x5A));
    for (char c : g.after)
        QCOMPARE(c, char(0x5A));
}

void TestFrench::engineAloneStaysInItsRows()
{
    // A 20-letter verb with a long tail fills rows to the brim and is cut there.
    ConjResult r;
    const std::string card = "se abcdefghijklmnopqrer " + std::string(100, 'w');
    QVERIFY(ConjugateFrench(card, TenseConditional, r, nullptr));
    FrenchPronouns(r, TenseConditional);
    QCOMPARE(r.form(5).size(), size_t(kConjRowSize - 1));
    QVERIFY(r.form(5).substr(0, 28) == "abcdefghijklmnopqreraient ww");
    QCOMPARE(r.phrase(5).size(), size_t(kConjRowSize - 1));
    QVERIFY(r.phrase(5).substr(0, 9) == "ils s'abc");
    QVERIFY(r.Reflexive);
    QCOMPARE(r.Model, 1);
}

QL_CORE_TEST_MAIN(TestFrench)
#include "tst_french.moc"
