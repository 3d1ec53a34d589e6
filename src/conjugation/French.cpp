// The French conjugation engine. The infinitive's ending selects a verb model
// through a key table; each model points to a row of 48 replacement endings, and
// an empty entry falls back to the regular ending of the verb's group (-er, -re,
// -ir). A few models then place accents (è, î, û, ï) by row masks, and a handful
// of verbs get their own participles.
//
// The tables are written below as UTF-8 text for readability and turned into
// code page 1252 bytes once, on first use.
#include "conjugation/Engines.h"
#include "platform/Cp1252.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace ql {

namespace {

// ------------------------------------------------------------------ key table

// Verb models by infinitive ending. Keys are matched against the end of the
// infinitive ("=" keys against the whole infinitive only); within a bucket the
// first match wins, and a verb that matches nothing takes the bucket's last
// entry. A bucket is the pair (ending group, third letter from the end).
struct KeyDef {
    // Ending to match, in UTF-8. buildTables converts it to code page 1252 and cuts anything past
    // 19 bytes so it fits Key::text.
    const char* text; // UTF-8
    // True for W keys, where the infinitive must equal the key. False for E keys, which match any
    // infinitive ending in the key.
    bool whole;
    // Model numbers 4-85 index kRowDefs directly. Models 0-3 go to the all-empty row 0. Models
    // 86-92 borrow rows 14, 1 or 3 through modelRow and also pick an accent step in
    // ConjugateFrench.
    uint8_t model;
};

// A W key applies to one infinitive only. {"rendre", W, 2} catches rendre itself, so the following
// {"rendre", E, 42} is reached only by prendre, surprendre and the like.
constexpr bool W = true;  // whole word only
// An E key matches by suffix. Because the first match in a bucket wins, a longer suffix must come
// before any shorter one it ends with, as "vaincre" comes before "cre".
constexpr bool E = false; // any infinitive ending so

// clang-format off
constexpr KeyDef kKeyDefs[] = {
    // ---- -re
    {"are", E, 0},
    {"bre", E, 0},
    {"vaincre", E, 48}, {"cre", E, 0},
    {"rendre", W, 2}, {"rendre", E, 42}, {"indre", E, 24}, {"coudre", E, 23}, {"moudre", E, 39},
    {"soudre", E, 15}, {"dre", E, 2},
    {"ere", E, 0},
    {"fre", E, 0},
    {"gre", E, 0},
    {"hre", E, 0},
    {"faire", E, 32}, {"plaire", E, 41}, {"raire", E, 31}, {"taire", W, 47}, {"cire", E, 19},
    {"dire", W, 27}, {"adire", W, 27}, {"redire", W, 27}, {"maudire", W, 36}, {"dire", E, 37},
    {"fire", E, 19}, {"lire", E, 35}, {"boire", E, 17}, {"croire", E, 25}, {"rire", W, 43},
    {"crire", E, 28}, {"frire", W, 34}, {"sourire", W, 43}, {"bruire", W, 18}, {"uire", E, 22},
    {"ire", E, 0},
    {"jre", E, 0},
    {"kre", E, 0},
    {"lre", E, 0},
    {"mre", E, 0},
    {"nre", E, 0},
    {"clore", E, 20}, {"ore", E, 0},
    {"rompre", E, 45}, {"pre", E, 0},
    {"qre", E, 0},
    {"courre", W, 2}, {"rre", E, 0},
    {"sre", E, 0},
    {"âtre", E, 29}, {"atre", E, 29}, {"battre", E, 16}, {"mettre", E, 38}, {"foutre", E, 33},
    {"être", W, 30}, {"connaître", E, 44}, {"naître", E, 40}, {"aître", E, 44}, {"croître", E, 26},
    {"tre", E, 0},
    {"clure", E, 21}, {"ure", E, 0},
    {"suivre", E, 46}, {"vivre", E, 49}, {"vre", E, 0},
    {"wre", E, 0},
    {"xre", E, 0},
    {"yre", E, 0},
    {"zre", E, 0},
    {"ére", E, 0},
    // ---- -er
    {"aer", E, 0},
    {"ber", W, 1},
    {"ecer", E, 86}, {"écer", E, 87}, {"cer", E, 14},
    {"éder", E, 88}, {"der", E, 1},
    {"eer", E, 0},
    {"fer", E, 1},
    {"éger", E, 4}, {"gger", E, 1}, {"ger", E, 11},
    {"écher", E, 88}, {"her", E, 1},
    {"ier", E, 1},
    {"éjer", E, 88}, {"jer", E, 0},
    {"ker", E, 1},
    {"babeler", W, 1}, {"abeler", E, 89}, {"éler", E, 88}, {"celer", W, 89}, {"receler", W, 89},
    {"ficeler", E, 7}, {"épinceler", W, 89}, {"déceler", W, 89}, {"celer", E, 7}, {"fardeler", W, 1},
    {"modeler", E, 89}, {"deler", E, 7}, {"geler", E, 89}, {"cheler", E, 7}, {"nickeler", E, 7},
    {"meler", E, 7}, {"neler", E, 7}, {"peler", W, 89}, {"peler", E, 7}, {"embreler", W, 89},
    {"reler", E, 7}, {"ciseler", W, 89}, {"aciseler", W, 89}, {"seler", E, 7}, {"démanteler", W, 89},
    {"écarteler", W, 89}, {"marteler", W, 89}, {"encasteler", W, 89}, {"eler", E, 7}, {"égler", E, 88},
    {"aller", W, 6}, {"suraller", W, 6}, {"recéler", W, 1}, {"éler", E, 88}, {"ler", E, 1},
    {"clairsemer", W, 1}, {"semer", E, 89}, {"émer", E, 88}, {"mer", E, 1},
    {"embrener", W, 1}, {"ener", E, 89}, {"égner", E, 88}, {"éner", E, 88}, {"ner", E, 1},
    {"oer", E, 0},
    {"eper", E, 89}, {"éper", E, 88}, {"per", E, 1},
    {"qer", E, 0},
    {"ébrer", E, 88}, {"écrer", E, 88}, {"camembérer", W, 1}, {"rémérer", W, 1}, {"égrer", E, 88},
    {"étrer", E, 88}, {"sevrer", W, 89}, {"évrer", E, 88}, {"chérer", W, 89}, {"érer", E, 88},
    {"erer", E, 89}, {"rer", E, 1},
    {"repeser", W, 1}, {"eser", E, 89}, {"éser", E, 88}, {"ser", E, 1},
    {"cafeter", W, 5}, {"acheter", W, 5}, {"racheter", W, 5}, {"préacheter", W, 5}, {"crocheter", W, 5},
    {"chucheter", W, 1}, {"caleter", W, 5}, {"caneter", W, 5}, {"haleter", W, 5}, {"fileter", W, 5},
    {"bonneter", W, 5}, {"fureter", W, 5}, {"corseter", W, 5}, {"bégueter", W, 5}, {"débéqueter", W, 5},
    {"bêcheveter", W, 5}, {"eter", E, 9}, {"cathéter", W, 1}, {"décohéter", W, 1}, {"éter", E, 88},
    {"ter", E, 1},
    {"ségréguer", W, 1}, {"éguer", E, 88}, {"équer", E, 88}, {"uer", E, 1},
    {"cantilever", W, 1}, {"chever", W, 1}, {"ever", E, 89}, {"ver", E, 1},
    {"wer", E, 1},
    {"xer", E, 1},
    {"cartayer", W, 1}, {"bayer", W, 1}, {"métayer", W, 1}, {"layer", E, 10}, {"sous-payer", W, 10},
    {"repayer", W, 10}, {"surpayer", W, 10}, {"prépayer", W, 10}, {"désembrayer", W, 10}, {"drayer", W, 10},
    {"effrayer", W, 10}, {"enrayer", W, 10}, {"désenrayer", W, 10}, {"rentrayer", W, 10}, {"érayer", W, 10},
    {"dérayer", W, 10}, {"défrayer", W, 10}, {"réessayer", W, 10}, {"zézayer", W, 10}, {"ayer", E, 13},
    {"éyer", E, 88}, {"envoyer", E, 8}, {"cacaoyer", W, 1}, {"oyer", E, 12}, {"uyer", E, 12},
    {"yer", E, 1},
    {"zer", E, 1},
    {"éer", E, 1}, {"er", E, 0},
    // ---- -ir
    {"hair", E, 91}, {"air", E, 3},
    {"bir", E, 3},
    {"cir", E, 3},
    {"dir", E, 3},
    {"eir", E, 0},
    {"fir", E, 3},
    {"gir", E, 3},
    {"hir", E, 3},
    {"iir", E, 3},
    {"jir", E, 3},
    {"kir", E, 3},
    {"défaillir", W, 52}, {"faillir", W, 63}, {"saillir", W, 52}, {"assaillir", W, 52},
    {"tressaillir", W, 52}, {"cueillir", E, 58}, {"bouillir", E, 55}, {"lir", E, 3},
    {"dormir", E, 62}, {"mir", E, 3},
    {"enir", E, 81}, {"nir", E, 3},
    {"seoir", W, 78}, {"surseoir", W, 80}, {"asseoir", W, 53}, {"rasseoir", W, 53}, {"messeoir", W, 78},
    {"choir", W, 60}, {"échoir", E, 60}, {"chaloir", W, 56}, {"prévaloir", W, 74}, {"valoir", E, 82},
    {"falloir", W, 64}, {"vouloir", E, 85}, {"paroir", E, 51}, {"assoir", E, 75}, {"voir", W, 84},
    {"avoir", W, 54}, {"ravoir", W, 54}, {"savoir", W, 77}, {"assavoir", W, 77}, {"cevoir", E, 59},
    {"devoir", E, 61}, {"revoir", E, 84}, {"repourvoir", W, 60}, {"pourvoir", E, 72}, {"pleuvoir", E, 71},
    {"mouvoir", W, 69}, {"mouvoir", E, 76}, {"pouvoir", W, 73}, {"prévoir", W, 75}, {"oir", E, 0},
    {"pir", E, 3},
    {"qir", E, 0},
    {"ffrir", E, 70}, {"courir", E, 57}, {"mourir", W, 68}, {"ouvrir", E, 70}, {"férir", W, 57},
    {"querir", E, 50}, {"quérir", E, 50}, {"rir", E, 3},
    {"gésir", W, 66}, {"sir", E, 3},
    {"mentir", E, 67}, {"repentir", W, 67}, {"sentir", E, 67}, {"partir", W, 67}, {"départir", W, 67},
    {"repartir", W, 67}, {"sortir", W, 67}, {"ressortir", W, 67}, {"vêtir", E, 83}, {"tir", E, 3},
    {"fuir", E, 65}, {"amuir", W, 90}, {"ouir", W, 92}, {"uir", E, 3},
    {"asservir", W, 3}, {"servir", E, 79}, {"vir", E, 3},
    {"wir", E, 0},
    {"xir", E, 0},
    {"yir", E, 0},
    {"zir", E, 0},
    {"éir", E, 3}, {"ir", E, 0},
};
// clang-format on

// Every key a bucket search can reach; each bucket is one run of entries.
constexpr size_t kKeyCount = 302;
// Tables::keys is sized by kKeyCount. A key added or removed without changing the count therefore
// stops the build instead of leaving keys unset.
static_assert(std::size(kKeyDefs) == kKeyCount, "French key table: wrong number of keys");

// ------------------------------------------------------------------ model rows

// One row of a verb model: the strip count N and 48 entries, written per tense
// as '|'-separated items. An empty item takes the group's regular ending; any
// other item replaces the last N letters of the infinitive; a single blank
// leaves the infinitive without its last N letters. An empty field means that
// every item of it is empty.
//
// Entry layout of the finished row: 0-5 present, 6-11 imperfect, 12-17
// future, 18-23 passé simple, 24-29 conditional, 30 the strip count,
// 31-33 imperative (2s, 1p, 2p), 34 present participle, 35 past participle,
// 36-41 present subjunctive, 42-47 imperfect subjunctive.
struct RowDef {
    // Must equal the element's position in kRowDefs, and rowDefsOk rejects the table otherwise. An
    // inserted or dropped row therefore cannot shift the numbered rows unnoticed.
    int row;
    // Strip count N, checked to lie in 2..6. A finished row keeps L - N letters of the infinitive,
    // or none when the infinitive is shorter than N. Because N is at least 2, the kept stem is
    // never longer than the L - 2 letters a regular ending keeps.
    int n;
    // Each field is UTF-8 text whose items are separated by '|'. The item count noted beside each
    // field is checked at compile time by counting the separators.
    const char* pres;  // 6 items
    const char* impf;  // 6
    const char* fut;   // 6
    const char* ps;    // 6
    const char* cond;  // 6
    const char* imp;   // 3: 2s, 1p, 2p
    // Present participle first, then past, which is the order of entries 34 and 35. The finished
    // result puts them the other way round: the past participle in Forms[6] and the present
    // participle in Forms[7].
    const char* part;  // 2: present, past
    const char* subj;  // 6
    const char* isubj; // 6
};

// Rows 0-85. Models 86-92 have no row of their own and share one through modelRow.
constexpr int kModelRows = 86;
// kFieldStart skips entry 30, so no field writes it. The strip count is kept in ModelRow::n
// instead.
constexpr int kEntries = 48;

// Regular endings, reused by many rows.
#define ER_PRES "e|es|e|ons|ez|ent"
#define ER_IMPF "ais|ais|ait|ions|iez|aient"
#define ER_SUBJ "e|es|e|ions|iez|ent"
#define SUBJ_USSE "usse|usses|ût|ussions|ussiez|ussent"
#define SUBJ_ISSE "isse|isses|ît|issions|issiez|issent"
#define PS_US "us|us|ut|ûmes|ûtes|urent"
#define PS_IS "is|is|it|îmes|îtes|irent"
// Shared by the present and the subjunctive. The empty 1st and 2nd plural fall back to the regular
// -er row, so payer gives "payons" in the present and "payions" in the subjunctive.
#define AYER_PRES "ie|ies|ie|||ient"
// With N = 3 these replace "yer". For payer (L 5) the model keeps "pa", so the future reads
// "paierai".
#define AYER_FUT "ierai|ieras|iera|ierons|ierez|ieront"
#define AYER_COND "ierais|ierais|ierait|ierions|ieriez|ieraient"

// clang-format off
constexpr RowDef kRowDefs[kModelRows] = {
    // 0: all regular
    {0, 2, "", "", "", "", "", "", "", "", ""},
    // 1: -er (parler)
    {1, 2, ER_PRES, ER_IMPF, "erai|eras|era|erons|erez|eront", "ai|as|a|âmes|âtes|èrent",
        "erais|erais|erait|erions|eriez|eraient", "e|ons|ez", "ant|é", ER_SUBJ,
        "asse|asses|ât|assions|assiez|assent"},
    // 2: -re (rendre)
    {2, 2, "s|s||ons|ez|ent", ER_IMPF, "rai|ras|ra|rons|rez|ront", PS_IS,
        "rais|rais|rait|rions|riez|raient", "s|ons|ez", "ant|u", ER_SUBJ, SUBJ_ISSE},
    // 3: -ir (finir)
    {3, 2, "is|is|it|issons|issez|issent", "issais|issais|issait|issions|issiez|issaient",
        "irai|iras|ira|irons|irez|iront", PS_IS, "irais|irais|irait|irions|iriez|iraient",
        "is|issons|issez", "issant|i", "isse|isses|isse|issions|issiez|issent", SUBJ_ISSE},
    // 4: assiéger, protéger
    {4, 4, "ège|èges|ège|égeons||ègent", "égeais|égeais|égeait|||égeaient", "",
        "égeai|égeas|égea|égeâmes|égeâtes|", "", "ège|égeons|", "égeant|", "ège|èges|ège|||ègent",
        "égeasse|égeasses|égeât|égeassions|égeassiez|égeassent"},
    // 5: acheter
    {5, 4, "ète|ètes|ète|||ètent", "", "èterai|èteras|ètera|èterons|èterez|èteront", "",
        "èterais|èterais|èterait|èterions|èteriez|èteraient", "ète||", "", "ète|ètes|ète|||ètent", ""},
    // 6: aller
    {6, 5, "vais|vas|va|allons|allez|vont", "", "irai|iras|ira|irons|irez|iront", "",
        "irais|irais|irait|irions|iriez|iraient", "va|allons|allez", "", "aille|ailles|aille|||aillent", ""},
    // 7: appeler
    {7, 2, "le|les|le|||lent", "", "lerai|leras|lera|lerons|lerez|leront", "",
        "lerais|lerais|lerait|lerions|leriez|leraient", "le||", "", "le|les|le|||lent", ""},
    // 8: envoyer
    {8, 4, "oie|oies|oie|||oient", "", "errai|erras|erra|errons|errez|erront", "",
        "errais|errais|errait|errions|erriez|erraient", "oie||", "", "oie|oies|oie|||oient", ""},
    // 9: jeter
    {9, 2, "te|tes|te|||tent", "", "terai|teras|tera|terons|terez|teront", "",
        "terais|terais|terait|terions|teriez|teraient", "te||", "", "te|tes|te|||tent", ""},
    // 10: balayer, effrayer
    {10, 3, AYER_PRES, "", AYER_FUT, "", AYER_COND, "ie||", "", AYER_PRES, ""},
    // 11: manger
    {11, 2, "|||eons||", "eais|eais|eait|||eaient", "", "eai|eas|ea|eâmes|eâtes|", "", "|eons|",
        "eant|", "", "easse|easses|eât|eassions|eassiez|eassent"},
    // 12: nettoyer, essuyer
    {12, 3, AYER_PRES, "", AYER_FUT, "", AYER_COND, "ie||", "", AYER_PRES, ""},
    // 13: payer
    {13, 3, AYER_PRES, "", AYER_FUT, "", AYER_COND, "ie||", "", AYER_PRES, ""},
    // 14: placer
    {14, 3, "|||çons||", "çais|çais|çait|||çaient", "", "çai|ças|ça|çâmes|çâtes|", "", "|çons|",
        "çant|", "", "çasse|çasses|çât|çassions|çassiez|çassent"},
    // 15: résoudre
    {15, 4, "us|us|ut|lvons|lvez|lvent", "lvais|lvais|lvait|lvions|lviez|lvaient", "",
        "lus|lus|lut|lûmes|lûtes|lurent", "", "us|lvons|lvez", "lvant|lu",
        "lve|lves|lve|lvions|lviez|lvent", "lusse|lusses|lût|lussions|lussiez|lussent"},
    // 16: battre
    {16, 3, "s|s| |||", "", "", "", "", "s||", "", "", ""},
    // 17: boire
    {17, 4, "||oit|uvons|uvez|oivent", "uvais|uvais|uvait|uvions|uviez|uvaient", "", PS_US, "",
        "|uvons|uvez", "uvant|u", "oive|oives|oive|uvions|uviez|oivent", SUBJ_USSE},
    // 18: bruire
    {18, 3, "||it|issons|issez|issent", "issais|issais|issait|issions|issiez|issaient", "", PS_IS, "",
        "|issons|issez", "issant|it", "isse|isses|isse|issions|issiez|issent", SUBJ_ISSE},
    // 19: suffire, confire, circoncire
    {19, 2, "||t|sons|sez|sent", "sais|sais|sait|sions|siez|saient", "", "s|s|t|mes|tes|rent", "",
        "|sons|sez", "sant| ", "se|ses|se|sions|siez|sent", "sse|sses|t|ssions|ssiez|ssent"},
    // 20: clore, éclore, enclore
    {20, 3, "||ot|osons|osez|osent", "osais|osais|osait|osions|osiez|osaient", "",
        "osis|osis|osit|osîmes|osîtes|osirent", "", "|osons|osez", "osant|os",
        "ose|oses|ose|osions|osiez|osent", "osisse|osisses|osît|osissions|osissiez|osissent"},
    // 21: conclure, exclure
    {21, 2, "||t|||", "", "", "s|s|t|mes|tes|rent", "", "", "| ", "", "sse|sses|t|ssions|ssiez|ssent"},
    // 22: conduire, cuire, détruire
    {22, 2, "||t|sons|sez|sent", "sais|sais|sait|sions|siez|saient", "",
        "sis|sis|sit|sîmes|sîtes|sirent", "", "|sons|sez", "sant|t", "se|ses|se|sions|siez|sent",
        "sisse|sisses|sît|sissions|sissiez|sissent"},
    // 23: coudre
    {23, 3, "|||sons|sez|sent", "sais|sais|sait|sions|siez|saient", "",
        "sis|sis|sit|sîmes|sîtes|sirent", "", "|sons|sez", "sant|su", "se|ses|se|sions|siez|sent",
        "sisse|sisses|sît|sissions|sissiez|sissent"},
    // 24: craindre, peindre, joindre
    {24, 4, "ns|ns|nt|gnons|gnez|gnent", "gnais|gnais|gnait|gnions|gniez|gnaient", "",
        "gnis|gnis|gnit|gnîmes|gnîtes|gnirent", "", "ns|gnons|gnez", "gnant|nt",
        "gne|gnes|gne|gnions|gniez|gnent", "gnisse|gnisses|gnît|gnissions|gnissiez|gnissent"},
    // 25: croire
    {25, 4, "||oit|oyons|oyez|oient", "oyais|oyais|oyait|oyions|oyiez|oyaient", "", PS_US, "",
        "|oyons|oyez", "oyant|u", "oie|oies|oie|oyions|oyiez|oient", SUBJ_USSE},
    // 26: accroître, décroître (croître and recroître get their circumflexes afterwards)
    {26, 5, "ois|ois|oît|oissons|oissez|oissent", "oissais|oissais|oissait|oissions|oissiez|oissaient",
        "", PS_US, "", "ois|oissons|oissez", "oissant|u",
        "oisse|oisses|oisse|oissions|oissiez|oissent", SUBJ_USSE},
    // 27: dire, redire
    {27, 2, "||t|sons|tes|sent", "sais|sais|sait|sions|siez|saient", "", "s|s|t|mes|tes|rent", "",
        "|sons|tes", "sant|t", "se|ses|se|sions|siez|sent", "sse|sses|t|ssions|ssiez|ssent"},
    // 28: écrire
    {28, 2, "||t|vons|vez|vent", "vais|vais|vait|vions|viez|vaient", "",
        "vis|vis|vit|vîmes|vîtes|virent", "", "|vons|vez", "vant|t", "ve|ves|ve|vions|viez|vent",
        "visse|visses|vît|vissions|vissiez|vissent"},
    // 29: -âtre, -atre (no verb of the language ends so; regular)
    {29, 2, "", "", "", "", "", "", "", "", ""},
    // 30: être
    {30, 4, "suis|es|est|sommes|êtes|sont", "étais|étais|était|étions|étiez|étaient",
        "serai|seras|sera|serons|serez|seront", "fus|fus|fut|fûmes|fûtes|furent",
        "serais|serais|serait|serions|seriez|seraient", "sois|soyons|soyez", "étant|été",
        "sois|sois|soit|soyons|soyez|soient", "fusse|fusses|fût|fussions|fussiez|fussent"},
    // 31: traire, extraire, braire
    {31, 3, "||it|yons|yez|ient", "yais|yais|yait|yions|yiez|yaient", "",
        "yis|yis|yit|yîmes|yîtes|yirent", "", "|yons|yez", "yant|it",
        "ie|ies|ie|yions|yiez|ient", "yisse|yisses|yît|yissions|yissiez|yissent"},
    // 32: faire
    {32, 4, "||ait|aisons|aites|ont", "aisais|aisais|aisait|aisions|aisiez|aisaient",
        "erai|eras|era|erons|erez|eront", PS_IS, "erais|erais|erait|erions|eriez|eraient",
        "|aisons|aites", "aisant|ait", "asse|asses|asse|assions|assiez|assent", SUBJ_ISSE},
    // 33: foutre
    {33, 3, "s|s||||", "", "", "", "", "s||", "", "", ""},
    // 34: frire
    {34, 2, "||t|sons|sez|sent", "sais|sais|sait|sions|siez|saient", "", "s|s|t|mes|tes|rent", "",
        "|sons|sez", "sant|t", "se|ses|se|sions|siez|sent", "sse|sses|t|ssions|ssiez|ssent"},
    // 35: lire, élire
    {35, 3, "||it|isons|isez|isent", "isais|isais|isait|isions|isiez|isaient", "", PS_US, "",
        "|isons|isez", "isant|u", "ise|ises|ise|isions|isiez|isent", SUBJ_USSE},
    // 36: maudire
    {36, 3, "||it|issons|issez|issent", "issais|issais|issait|issions|issiez|issaient", "", PS_IS, "",
        "|issons|issez", "issant|it", "isse|isses|isse|issions|issiez|issent", SUBJ_ISSE},
    // 37: interdire, prédire, médire
    {37, 2, "||t|sons|sez|sent", "sais|sais|sait|sions|siez|saient", "", "s|s|t|mes|tes|rent", "",
        "|sons|sez", "sant|t", "se|ses|se|sions|siez|sent", "sse|sses|t|ssions|ssiez|ssent"},
    // 38: mettre
    {38, 5, "ets|ets|et|||", "", "", PS_IS, "", "ets||", "|is", "", SUBJ_ISSE},
    // 39: moudre
    {39, 3, "|||lons|lez|lent", "lais|lais|lait|lions|liez|laient", "",
        "lus|lus|lut|lûmes|lûtes|lurent", "", "|lons|lez", "lant|lu", "le|les|le|lions|liez|lent",
        "lusse|lusses|lût|lussions|lussiez|lussent"},
    // 40: naître
    {40, 5, "ais|ais|aît|aissons|aissez|aissent", "aissais|aissais|aissait|aissions|aissiez|aissaient",
        "", "aquis|aquis|aquit|aquîmes|aquîtes|aquirent", "", "ais|aissons|aissez", "aissant|é",
        "aisse|aisses|aisse|aissions|aissiez|aissent",
        "aquisse|aquisses|aquît|aquissions|aquissiez|aquissent"},
    // 41: plaire
    {41, 4, "||aît|aisons|aisez|aisent", "aisais|aisais|aisait|aisions|aisiez|aisaient", "", PS_US, "",
        "|aisons|aisez", "aisant|u", "aise|aises|aise|aisions|aisiez|aisent", SUBJ_USSE},
    // 42: prendre
    {42, 5, "|||enons|enez|ennent", "enais|enais|enait|enions|eniez|enaient", "", PS_IS, "",
        "|enons|enez", "enant|is", "enne|ennes|enne|enions|eniez|ennent", SUBJ_ISSE},
    // 43: rire, sourire
    {43, 2, "||t|||", "", "", "s|s|t|mes|tes|rent", "", "", "| ", "", "sse|sses|t|ssions|ssiez|ssent"},
    // 44: connaître, paraître
    {44, 5, "ais|ais|aît|aissons|aissez|aissent", "aissais|aissais|aissait|aissions|aissiez|aissaient",
        "", PS_US, "", "ais|aissons|aissez", "aissant|u", "aisse|aisses|aisse|aissions|aissiez|aissent",
        SUBJ_USSE},
    // 45: rompre
    {45, 2, "||t|||", "", "", "", "", "", "", "", ""},
    // 46: suivre
    {46, 3, "s|s|t|||", "", "", "", "", "s||", "|vi", "", ""},
    // 47: taire
    {47, 4, "||ait|aisons|aisez|aisent", "aisais|aisais|aisait|aisions|aisiez|aisaient", "", PS_US, "",
        "|aisons|aisez", "aisant|u", "aise|aises|aise|aisions|aisiez|aisent", SUBJ_USSE},
    // 48: vaincre
    {48, 3, "|||quons|quez|quent", "quais|quais|quait|quions|quiez|quaient", "",
        "quis|quis|quit|quîmes|quîtes|quirent", "", "|quons|quez", "quant|", "que|ques|que|quions|quiez|quent",
        "quisse|quisses|quît|quissions|quissiez|quissent"},
    // 49: vivre
    {49, 4, "is|is|it|||", "", "", "écus|écus|écut|écûmes|écûtes|écurent", "", "is||", "|écu", "",
        "écusse|écusses|écût|écussions|écussiez|écussent"},
    // 50: acquérir, conquérir
    {50, 4, "iers|iers|iert|érons|érez|ièrent", "érais|érais|érait|érions|ériez|éraient",
        "errai|erras|erra|errons|errez|erront", PS_IS, "errais|errais|errait|errions|erriez|erraient",
        "iers|érons|érez", "érant|is", "ière|ières|ière|érions|ériez|ièrent", SUBJ_ISSE},
    // 51: apparoir (il appert), comparoir
    {51, 5, "ers|ers|ert|arons|arez|arent", "arais|arais|arait|arions|ariez|araient", "",
        "arus|arus|arut|arûmes|arûtes|arurent", "", "ers|arons|arez", "arant|aru",
        "are|ares|are|arions|ariez|arent", "arusse|arusses|arût|arussions|arussiez|arussent"},
    // 52: assaillir, tressaillir, défaillir
    {52, 2, ER_PRES, ER_IMPF, "", "", "", "e|ons|ez", "ant|", ER_SUBJ, ""},
    // 53: asseoir
    {53, 4, "ieds|ieds|ied|eyons|eyez|eyent", "eyais|eyais|eyait|eyions|eyiez|eyaient",
        "iérai|iéras|iéra|iérons|iérez|iéront", PS_IS, "iérais|iérais|iérait|iérions|iériez|iéraient",
        "ieds|eyons|eyez", "eyant|is", "eye|eyes|eye|eyions|eyiez|eyent", SUBJ_ISSE},
    // 54: avoir
    {54, 5, "ai|as|a|avons|avez|ont", "avais|avais|avait|avions|aviez|avaient",
        "aurai|auras|aura|aurons|aurez|auront", "eus|eus|eut|eûmes|eûtes|eurent",
        "aurais|aurais|aurait|aurions|auriez|auraient", "aie|ayons|ayez", "ayant|eu",
        "aie|aies|ait|ayons|ayez|aient", "eusse|eusses|eût|eussions|eussiez|eussent"},
    // 55: bouillir
    {55, 5, "s|s|t|illons|illez|illent", "illais|illais|illait|illions|illiez|illaient", "", "", "",
        "s|illons|illez", "illant|", "ille|illes|ille|illions|illiez|illent", ""},
    // 56: chaloir (il chaut)
    {56, 4, "ux|ux|ut|lons|lez|lent", "lais|lais|lait|lions|liez|laient",
        "udrai|udras|udra|udrons|udrez|udront", "lus|lus|lut|lûmes|lûtes|lurent",
        "udrais|udrais|udrait|udrions|udriez|udraient", "ux|lons|lez", "lant|lu",
        "ille|illes|ille|lions|liez|illent", "lusse|lusses|lût|lussions|lussiez|lussent"},
    // 57: courir, férir
    {57, 2, "s|s|t|ons|ez|ent", ER_IMPF, "rai|ras|ra|rons|rez|ront", PS_US,
        "rais|rais|rait|rions|riez|raient", "s|ons|ez", "ant|u", ER_SUBJ, SUBJ_USSE},
    // 58: cueillir
    {58, 2, ER_PRES, ER_IMPF, "erai|eras|era|erons|erez|eront", "",
        "erais|erais|erait|erions|eriez|eraient", "e|ons|ez", "ant|", ER_SUBJ, ""},
    // 59: recevoir, apercevoir
    {59, 6, "çois|çois|çoit|cevons|cevez|çoivent", "cevais|cevais|cevait|cevions|ceviez|cevaient",
        "cevrai|cevras|cevra|cevrons|cevrez|cevront", "çus|çus|çut|çûmes|çûtes|çurent",
        "cevrais|cevrais|cevrait|cevrions|cevriez|cevraient", "çois|cevons|cevez", "cevant|çu",
        "çoive|çoives|çoive|cevions|ceviez|çoivent", "çusse|çusses|çût|çussions|çussiez|çussent"},
    // 60: choir, échoir, déchoir
    {60, 3, "ois|ois|oit|oyons|oyez|oient", "oyais|oyais|oyait|oyions|oyiez|oyaient",
        "oirai|oiras|oira|oirons|oirez|oiront", PS_US, "oirais|oirais|oirait|oirions|oiriez|oiraient",
        "ois|oyons|oyez", "éant|u", "oie|oies|oie|oyions|oyiez|oient", SUBJ_USSE},
    // 61: devoir
    {61, 5, "ois|ois|oit|evons|evez|oivent", "evais|evais|evait|evions|eviez|evaient",
        "evrai|evras|evra|evrons|evrez|evront", PS_US, "evrais|evrais|evrait|evrions|evriez|evraient",
        "ois|evons|evez", "evant|û", "oive|oives|oive|evions|eviez|oivent", SUBJ_USSE},
    // 62: dormir
    {62, 3, "s|s|t|mons|mez|ment", "mais|mais|mait|mions|miez|maient", "", "", "", "s|mons|mez",
        "mant|", "me|mes|me|mions|miez|ment", ""},
    // 63: faillir
    {63, 5, "ux|ux|ut|illons|illez|illent", "illais|illais|illait|illions|illiez|illaient", "", "", "",
        "", "illant|", "", ""},
    // 64: falloir (il faut)
    {64, 5, "ux|ux|ut|llons|llez|llent", "llais|llais|llait|llions|lliez|llaient",
        "udrai|udras|udra|udrons|udrez|udront", "llus|llus|llut|llûmes|llûtes|llurent",
        "udrais|udrais|udrait|udrions|udriez|udraient", "ux|llons|llez", "llant|llu",
        "ille|illes|ille|llions|lliez|illent", "llusse|llusses|llût|llussions|llussiez|llussent"},
    // 65: fuir
    {65, 2, "|||yons|yez|ient", "yais|yais|yait|yions|yiez|yaient", "", "", "", "|yons|yez", "yant|",
        "ie|ies|ie|yions|yiez|ient", ""},
    // 66: gésir
    {66, 5, "gis|gis|gît|gisons|gisez|gisent", "gisais|gisais|gisait|gisions|gisiez|gisaient", "", "",
        "", "", "gisant|", "", ""},
    // 67: mentir, sentir, partir, sortir
    {67, 3, "s|s|t|tons|tez|tent", "tais|tais|tait|tions|tiez|taient", "", "", "", "s|tons|tez",
        "tant|", "te|tes|te|tions|tiez|tent", ""},
    // 68: mourir
    {68, 5, "eurs|eurs|eurt|ourons|ourez|eurent", "ourais|ourais|ourait|ourions|ouriez|ouraient",
        "ourrai|ourras|ourra|ourrons|ourrez|ourront", "ourus|ourus|ourut|ourûmes|ourûtes|oururent",
        "ourrais|ourrais|ourrait|ourrions|ourriez|ourraient", "eurs|ourons|ourez", "ourant|ort",
        "eure|eures|eure|ourions|ouriez|eurent", "ourusse|ourusses|ourût|ourussions|ourussiez|ourussent"},
    // 69: mouvoir
    {69, 6, "eus|eus|eut|ouvons|ouvez|euvent", "ouvais|ouvais|ouvait|ouvions|ouviez|ouvaient",
        "ouvrai|ouvras|ouvra|ouvrons|ouvrez|ouvront", PS_US,
        "ouvrais|ouvrais|ouvrait|ouvrions|ouvriez|ouvraient", "eus|ouvons|ouvez", "ouvant|û",
        "euve|euves|euve|ouvions|ouviez|euvent", SUBJ_USSE},
    // 70: offrir, souffrir, ouvrir, couvrir
    {70, 3, "re|res|re|rons|rez|rent", "rais|rais|rait|rions|riez|raient", "", "", "", "re|rons|rez",
        "rant|ert", "re|res|re|rions|riez|rent", ""},
    // 71: pleuvoir
    {71, 6, "eus|eus|eut|euvons|euvez|euvent", "euvais|euvais|euvait|euvions|euviez|euvaient",
        "euvrai|euvras|euvra|euvrons|euvrez|euvront", PS_US,
        "euvrais|euvrais|euvrait|euvrions|euvriez|euvraient", "eus|euvons|euvez", "euvant|u",
        "euve|euves|euve|euvions|euviez|euvent", SUBJ_USSE},
    // 72: pourvoir
    {72, 3, "ois|ois|oit|oyons|oyez|oient", "oyais|oyais|oyait|oyions|oyiez|oyaient",
        "oirai|oiras|oira|oirons|oirez|oiront", PS_US, "oirais|oirais|oirait|oirions|oiriez|oiraient",
        "ois|oyons|oyez", "oyant|u", "oie|oies|oie|oyions|oyiez|oient", SUBJ_USSE},
    // 73: pouvoir
    {73, 6, "eux|eux|eut|ouvons|ouvez|euvent", "ouvais|ouvais|ouvait|ouvions|ouviez|ouvaient",
        "ourrai|ourras|ourra|ourrons|ourrez|ourront", PS_US,
        "ourrais|ourrais|ourrait|ourrions|ourriez|ourraient", "uisse|uissions|uissiez", "ouvant|u",
        "uisse|uisses|uisse|uissions|uissiez|uissent", SUBJ_USSE},
    // 74: prévaloir
    {74, 4, "ux|ux|ut|lons|lez|lent", "lais|lais|lait|lions|liez|laient",
        "udrai|udras|udra|udrons|udrez|udront", "lus|lus|lut|lûmes|lûtes|lurent",
        "udrais|udrais|udrait|udrions|udriez|udraient", "ux|lons|lez", "lant|lu",
        "le|les|le|lions|liez|lent", "lusse|lusses|lût|lussions|lussiez|lussent"},
    // 75: prévoir, assoir
    {75, 3, "ois|ois|oit|oyons|oyez|oient", "oyais|oyais|oyait|oyions|oyiez|oyaient",
        "oirai|oiras|oira|oirons|oirez|oiront", PS_IS, "oirais|oirais|oirait|oirions|oiriez|oiraient",
        "ois|oyons|oyez", "oyant|u", "oie|oies|oie|oyions|oyiez|oient", SUBJ_ISSE},
    // 76: émouvoir, promouvoir
    {76, 6, "eus|eus|eut|ouvons|ouvez|euvent", "ouvais|ouvais|ouvait|ouvions|ouviez|ouvaient",
        "ouvrai|ouvras|ouvra|ouvrons|ouvrez|ouvront", PS_US,
        "ouvrais|ouvrais|ouvrait|ouvrions|ouvriez|ouvraient", "eus|ouvons|ouvez", "ouvant|u",
        "euve|euves|euve|ouvions|ouviez|euvent", SUBJ_USSE},
    // 77: savoir
    {77, 5, "ais|ais|ait|avons|avez|avent", "avais|avais|avait|avions|aviez|avaient",
        "aurai|auras|aura|aurons|aurez|auront", PS_US, "aurais|aurais|aurait|aurions|auriez|auraient",
        "ache|achons|achez", "achant|u", "ache|aches|ache|achions|achiez|achent", SUBJ_USSE},
    // 78: seoir (il sied), messeoir
    {78, 4, "ieds|ieds|ied|eyons|eyez|iéent", "eyais|eyais|eyait|eyions|eyiez|eyaient",
        "iérai|iéras|iéra|iérons|iérez|iéront", PS_IS, "iérais|iérais|iérait|iérions|iériez|iéraient",
        "ieds|eyons|eyez", "eyant|is", "iée|iées|iée|eyions|eyiez|iéent", SUBJ_ISSE},
    // 79: servir
    {79, 3, "s|s|t|vons|vez|vent", "vais|vais|vait|vions|viez|vaient", "", "", "", "s|vons|vez",
        "vant|", "ve|ves|ve|vions|viez|vent", ""},
    // 80: surseoir
    {80, 4, "ois|ois|oit|oyons|oyez|oient", "oyais|oyais|oyait|oyions|oyiez|oyaient",
        "eoirai|eoiras|eoira|eoirons|eoirez|eoiront", PS_IS,
        "eoirais|eoirais|eoirait|eoirions|eoiriez|eoiraient", "ois|oyons|oyez", "oyant|is",
        "oie|oies|oie|oyions|oyiez|oient", SUBJ_ISSE},
    // 81: venir, tenir
    {81, 4, "iens|iens|ient|enons|enez|iennent", "enais|enais|enait|enions|eniez|enaient",
        "iendrai|iendras|iendra|iendrons|iendrez|iendront", "ins|ins|int|înmes|întes|inrent",
        "iendrais|iendrais|iendrait|iendrions|iendriez|iendraient", "iens|enons|enez", "enant|enu",
        "ienne|iennes|ienne|enions|eniez|iennent", "insse|insses|înt|inssions|inssiez|inssent"},
    // 82: valoir, équivaloir
    {82, 4, "ux|ux|ut|lons|lez|lent", "lais|lais|lait|lions|liez|laient",
        "udrai|udras|udra|udrons|udrez|udront", "lus|lus|lut|lûmes|lûtes|lurent",
        "udrais|udrais|udrait|udrions|udriez|udraient", "ux|lons|lez", "lant|lu",
        "ille|illes|ille|lions|liez|illent", "lusse|lusses|lût|lussions|lussiez|lussent"},
    // 83: vêtir
    {83, 2, "s|s| |ons|ez|ent", ER_IMPF, "", "", "", "s|ons|ez", "ant|u", ER_SUBJ, ""},
    // 84: voir, revoir
    {84, 3, "ois|ois|oit|oyons|oyez|oient", "oyais|oyais|oyait|oyions|oyiez|oyaient",
        "errai|erras|erra|errons|errez|erront", PS_IS, "errais|errais|errait|errions|erriez|erraient",
        "ois|oyons|oyez", "oyant|u", "oie|oies|oie|oyions|oyiez|oient", SUBJ_ISSE},
    // 85: vouloir
    {85, 6, "eux|eux|eut|oulons|oulez|eulent", "oulais|oulais|oulait|oulions|ouliez|oulaient",
        "oudrai|oudras|oudra|oudrons|oudrez|oudront", "oulus|oulus|oulut|oulûmes|oulûtes|oulurent",
        "oudrais|oudrais|oudrait|oudrions|oudriez|oudraient", "euille|euillons|euillez", "oulant|oulu",
        "euille|euilles|euille|oulions|ouliez|euillent",
        "oulusse|oulusses|oulût|oulussions|oulussiez|oulussent"},
};
// clang-format on

#undef ER_PRES
#undef ER_IMPF
#undef ER_SUBJ
#undef SUBJ_USSE
#undef SUBJ_ISSE
#undef PS_US
#undef PS_IS
#undef AYER_PRES
#undef AYER_FUT
#undef AYER_COND

// Items per field, in fieldOf's order: five tenses of six persons, the three imperative persons,
// the two participles, then the two subjunctives of six.
constexpr int kFieldItems[9] = {6, 6, 6, 6, 6, 3, 2, 6, 6};
// First entry of each field in the finished row.
constexpr int kFieldStart[9] = {0, 6, 12, 18, 24, 31, 34, 36, 42};

// Maps field index f, which must be 0-8, to the RowDef member in the same order as kFieldItems and
// kFieldStart. Being constexpr, it can also run inside rowDefsOk's compile-time check.
constexpr const char* fieldOf(const RowDef& r, int f)
{
    const char* const fields[9] = {r.pres, r.impf, r.fut, r.ps, r.cond, r.imp, r.part, r.subj, r.isubj};
    return fields[f];
}

// A non-empty field needs exactly items - 1 bars. For example, "s|ons|ez" has two bars and fits
// the 3-item imperative, and "|||eons||" still counts as six items because empty items between
// bars are allowed. Only bars are counted, so item lengths are not checked here.
constexpr bool fieldShapeOk(const char* s, int items)
{
    // An empty field stands for all of its items being empty and needs no separators.
    if (*s == '\0')
        return true;
    int bars = 0;
    for (; *s; ++s)
        if (*s == '|')
            ++bars;
    return bars == items - 1;
}

// Evaluated at compile time by the static_assert below. Every row must sit at its own index with N
// in 2..6, every field must have its item count, and the regular rows 1-3 may have no wholly empty
// field. A single empty item inside their fields is still allowed.
constexpr bool rowDefsOk()
{
    for (int i = 0; i < kModelRows; ++i) {
        // The largest strip any row uses is 6 (the -cevoir, -mouvoir and -vouloir rows). The lower
        // bound 2 keeps a model's stem no longer than the stem of a regular ending.
        if (kRowDefs[i].row != i || kRowDefs[i].n < 2 || kRowDefs[i].n > 6)
            return false;
        for (int f = 0; f < 9; ++f)
            if (!fieldShapeOk(fieldOf(kRowDefs[i], f), kFieldItems[f]))
                return false;
    }
    // The regular rows are complete, except the empty 3rd singular present of -re.
    for (int i = 1; i <= 3; ++i)
        for (int f = 0; f < 9; ++f)
            if (*fieldOf(kRowDefs[i], f) == '\0')
                return false;
    return true;
}
static_assert(rowDefsOk(), "French model rows: misnumbered row or wrong number of entries");

// Row of each model: 0-3 are regular, 86/87 spell like placer, 88/89 take the
// -er endings, 90-92 the -ir endings; every other model has a row of its own.
constexpr int modelRow(int model)
{
    // Models 0-3 have no forms of their own. Row 0 is all empty, so every entry falls back to the
    // row of the verb's group.
    if (model <= 3)
        return 0;
    // dépecer (86) and rapiécer (87) use placer's ç spellings. Their è is added afterwards, from
    // kMaskA or kMaskB.
    if (model == 86 || model == 87)
        return 14;
    // These -er verbs differ from the regular row only by an è. They take the complete -er row,
    // and the accent pass changes the stem vowel.
    if (model == 88 || model == 89)
        return 1;
    // amuïr, haïr and ouïr are conjugated as finir once the ï has been turned into i. The ï is put
    // back afterwards through the masks.
    if (model >= 90)
        return 3;
    return model;
}

// ------------------------------------------------------------------ accent masks

// One byte per tense 0-7: bits 0-5 the person rows (in the imperative the
// imperative rows), bit 6 the past participle, bit 7 the present participle.
constexpr uint8_t kPP = 0x40;
// Bit 7 is Forms row 7, which holds the present participle.
constexpr uint8_t kPrP = 0x80;
// Bits 0-5: every person row of the tense.
constexpr uint8_t kSix = 0x3F;
// Bit k stands for Forms row k. In the imperative, rows 1, 3 and 4 hold 2s, 1p and 2p, so k2s, k1p
// and k2p select them there.
constexpr uint8_t k1s = 0x01, k2s = 0x02, k3s = 0x04, k1p = 0x08, k2p = 0x10, k3p = 0x20;
using Mask = std::array<uint8_t, 8>;

// è in the forms with a mute ending (lever, dépecer); also in the future and
// conditional.
constexpr Mask kMaskA = {k1s | k2s | k3s | k3p, 0, kSix, 0, kSix, k2s, k1s | k2s | k3s | k3p, 0};
// è in the forms with a mute ending only (céder, rapiécer).
constexpr Mask kMaskB = {k1s | k2s | k3s | k3p, 0, 0, 0, 0, k2s, k1s | k2s | k3s | k3p, 0};
// croître: î and û where the form could be taken for one of croire.
constexpr Mask kMaskC = {k1s | k2s | k3s | kPP, kPP, kPP, kSix | kPP, kPP, k2s | kPP, kPP, kSix | kPP};
// ï everywhere (amuïr, ouïr).
constexpr Mask kMaskD = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, k2s | k1p | k2p | kPrP | kPP, 0xFF, 0xFF};
// haïr: as above, but je hais, tu hais, il hait and the imperative hais keep a
// plain i.
constexpr Mask kMaskHair = {k1p | k2p | k3p | kPrP | kPP, 0xFF, 0xFF, 0xFF, 0xFF, k1p | k2p | kPrP | kPP,
    0xFF, 0xFF};

// ------------------------------------------------------------------ run-time tables

struct Entry {
    // Only entries of the regular rows 1-3 are forced from -1 to 0. Model rows keep -1, so the
    // group's ending can still be chosen at run time.
    int8_t len = -1; // -1: empty (regular ending); 0: strip only; else the text length
    // 14 bytes plus a terminator. buildTables cuts longer items, which also keeps len within
    // int8_t.
    char text[15] = {};
};

// A finished model row in code page 1252: the strip count and the 48 entries in the layout
// described at RowDef.
struct ModelRow {
    int n = 2;
    Entry e[kEntries];
};

// Matching compares raw bytes. It therefore relies on the infinitive having been lowercased in the
// same code page the keys are converted to.
struct Key {
    char text[20] = {};
    uint8_t len = 0;
    bool whole = false;
    uint8_t model = 0;
};

constexpr int kGroups = 3;  // 0 -re, 1 -er, 2 -ir
// Index 26 collects third-from-last bytes outside a-z, including accented letters, as well as
// strings too short to have a third-from-last letter.
constexpr int kLetters = 27; // a-z, then everything else

// Built once by buildTables. first and last bound each bucket's run of keys, with -1 for a bucket
// that has no key.
struct Tables {
    std::array<ModelRow, kModelRows> rows;
    std::array<Key, kKeyCount> keys;
    int16_t first[kGroups][kLetters];
    int16_t last[kGroups][kLetters];
};

// Group from the next-to-last byte: 'r' means -re, 'e' means -er, and anything else (the i of -ir
// and -oir, or a string of under two bytes) counts as -ir. For example, "faire" has 'r' there,
// giving group 0.
int groupOf(const char* s, size_t len)
{
    if (len < 2)
        return 2;
    const char c = s[len - 2];
    return c == 'r' ? 0 : c == 'e' ? 1 : 2;
}

// The third byte from the end gives 0-25 for a-z, otherwise 26. For example, "vaincre" gives 'c'
// (index 2), while "ére" and the two-letter "er" both give 26.
int letterOf(const char* s, size_t len)
{
    if (len < 3)
        return 26;
    const char c = s[len - 3];
    return (c >= 'a' && c <= 'z') ? c - 'a' : 26;
}

// Converts a UTF-8 table string into a new code page 1252 string through the platform converter.
std::string cp1252(std::string_view utf8)
{
    std::string out;
    utf8ToCp1252(utf8, out);
    return out;
}

// Splits each RowDef field at its bars into entries, turns the empty entries of the regular rows
// into strip-only entries, then copies the keys and records each bucket's range of key indices.
Tables buildTables()
{
    // Value-initialised, so every Entry starts with len -1 and empty text, ModelRow::n starts at
    // 2, and the bucket bounds start at zero until the -1 fill below.
    Tables t{};
    for (int i = 0; i < kModelRows; ++i) {
        const RowDef& def = kRowDefs[i];
        ModelRow& row = t.rows[static_cast<size_t>(i)];
        row.n = def.n;
        for (int f = 0; f < 9; ++f) {
            // Converted before splitting, so item lengths are byte counts in code page 1252, the
            // same units as the verb and rowLen.
            const std::string field = cp1252(fieldOf(def, f));
            // A wholly empty field leaves all of its entries at -1, so they fall back to the group
            // row.
            if (field.empty())
                continue;
            size_t pos = 0;
            for (int item = 0; item < kFieldItems[f]; ++item) {
                // The last item has no bar after it, so npos means it runs to the end of the
                // field.
                size_t bar = field.find('|', pos);
                if (bar == std::string::npos)
                    bar = field.size();
                const std::string_view text(field.data() + pos, bar - pos);
                Entry& e = row.e[kFieldStart[f] + item];
                // A single blank is the strip-only item. For example, row 19's past participle " "
                // turns suffire into "suffi".
                if (text == " ") {
                    e.len = 0;
                } else if (!text.empty()) {
                    // Items longer than 14 bytes are cut so the text and its zero byte fit
                    // Entry::text.
                    const size_t n = text.size() < sizeof e.text ? text.size() : sizeof e.text - 1;
                    std::memcpy(e.text, text.data(), n);
                    e.len = static_cast<int8_t>(n);
                }
                // Moves past the bar. After the last item this can point one past the field, but
                // the item loop ends there.
                pos = bar + 1;
            }
        }
    }
    // The regular rows give an empty entry (the 3rd singular present of -re)
    // as "nothing to add".
    for (int i = 1; i <= 3; ++i)
        for (Entry& e : t.rows[static_cast<size_t>(i)].e)
            if (e.len < 0)
                e.len = 0;

    // -1 marks a bucket with no keys, which findModel answers with model 0.
    for (auto& g : t.first)
        for (auto& v : g)
            v = -1;
    for (auto& g : t.last)
        for (auto& v : g)
            v = -1;
    // The bucket of the previous key, so that a change of bucket starts a new run.
    int prevGroup = -1, prevLetter = -1;
    for (size_t i = 0; i < kKeyCount; ++i) {
        Key& k = t.keys[i];
        const std::string text = cp1252(kKeyDefs[i].text);
        // Keys are cut to 19 bytes, leaving room for the terminator.
        const size_t n = text.size() < sizeof k.text ? text.size() : sizeof k.text - 1;
        std::memcpy(k.text, text.data(), n);
        k.len = static_cast<uint8_t>(n);
        k.whole = kKeyDefs[i].whole;
        k.model = kKeyDefs[i].model;
        // The bucket is computed from the converted key just as findModel computes it from the
        // verb, so a key and the verbs it should match land in the same bucket.
        const int g = groupOf(k.text, k.len);
        const int l = letterOf(k.text, k.len);
        // A bucket is searched from the start of its last run of entries.
        if (g != prevGroup || l != prevLetter)
            t.first[g][l] = static_cast<int16_t>(i);
        // Advances with every key of the bucket. With each bucket written as one run, [first,
        // last] ends up covering exactly its keys.
        t.last[g][l] = static_cast<int16_t>(i);
        prevGroup = g;
        prevLetter = l;
    }
    return t;
}

// The function-local static is built on the first call only. C++ guarantees that initialisation
// runs once even if first calls overlap, and every later call returns the same tables.
const Tables& tables()
{
    static const Tables t = buildTables();
    return t;
}

// Scans the verb's bucket in table order and returns the model of the first key that matches. A
// whole key must equal the verb; any other key must end it. For example, "surprendre" passes over
// {"rendre", W} and stops at {"rendre", E, 42}.
int findModel(const Tables& t, const char* verb, size_t len)
{
    const int g = groupOf(verb, len);
    const int l = letterOf(verb, len);
    const int first = t.first[g][l];
    const int last = t.last[g][l];
    // No key shares the verb's bucket, so the verb takes the regular model 0.
    if (first < 0)
        return 0;
    for (int i = first; i <= last; ++i) {
        const Key& k = t.keys[static_cast<size_t>(i)];
        // Whole keys compare lengths first, so a longer verb that ends in the same letters is not
        // taken.
        if (k.whole) {
            if (k.len == len && std::memcmp(k.text, verb, len) == 0)
                return k.model;
        } else if (k.len <= len && std::memcmp(k.text, verb + len - k.len, k.len) == 0) {
            return k.model;
        }
    }
    // No key matched, so the bucket's last key supplies the model, as the key table's comment
    // prescribes.
    return t.keys[static_cast<size_t>(last)].model;
}

// ------------------------------------------------------------------ helpers

constexpr char kEGrave = '\xE8';
// Code page 1252 bytes. The tables and the lowercased verb use the same code page, so these
// compare directly with verb and row bytes.
constexpr char kEAcute = '\xE9';
constexpr char kICirc = '\xEE';
constexpr char kIDiaer = '\xEF';
constexpr char kUCirc = '\xFB';

// Length up to the first zero byte, capped one below the capacity so that a row without a
// terminator still gives a usable bound.
size_t rowLen(const ConjRow& row) { return strnlen(row.data(), row.size() - 1); }

// Builds a row from pieces, keeping count of its length; whatever does not fit
// is cut, and the row is terminated after every piece.
class RowWriter {
public:
    // Empties the row at once, so a writer that receives no pieces still leaves an empty,
    // terminated row.
    explicit RowWriter(ConjRow& row)
        : row_(row)
    {
        row_[0] = '\0';
    }
    RowWriter& operator<<(std::string_view s)
    {
        // Room left before the last byte, which is kept for the terminator. len_ stays at most
        // size - 1 because each piece is cut to this room.
        const size_t room = row_.size() - 1 - len_;
        const size_t n = s.size() < room ? s.size() : room;
        for (size_t i = 0; i < n; ++i)
            row_[len_ + i] = s[i];
        len_ += n;
        // Terminated after every piece, so the row reads correctly between writes and after a cut.
        row_[len_] = '\0';
        return *this;
    }

private:
    ConjRow& row_;
    size_t len_ = 0;
};

// False when the tail is longer than s, so substr is never given a start beyond the string.
bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// i, u, o -> î, û, ô.
char circumflexed(char c)
{
    // Any other byte is returned unchanged, so a letter that already has its accent, or an a, is
    // left as it is.
    switch (c) {
    case 'i': return kICirc;
    case 'u': return kUCirc;
    case 'o': return '\xF4';
    default: return c;
    }
}

// Puts a circumflex on the letter fromEnd bytes before the row's end. Rows that keep the stem
// vowel need it: suffi + "mes" is "suffimes", and fromEnd 4 turns its i into î. Rows already
// ending in âmes, îmes or ûmes are untouched, because circumflexed returns accented letters as
// they are.
void circumflexAt(ConjRow& row, size_t fromEnd)
{
    const size_t len = rowLen(row);
    // A row shorter than fromEnd is left unchanged.
    if (len >= fromEnd)
        row[len - fromEnd] = circumflexed(row[len - fromEnd]);
}

// Letters before which je, me, te, se elide: the vowels, accented or not
// (j'ôte, j'œuvre, s'éveiller), and h.
bool isVowelStart(char c)
{
    switch (c) {
    case 'a': case 'e': case 'h': case 'i': case 'o': case 'u':
    case kEAcute: case kEGrave: case '\xEA': case '\xE2': case kICirc: case '\xF4': case kUCirc:
    case '\x9C': // œ
        return true;
    default:
        return false;
    }
}

// Verbs whose h is aspirated: no elision before them (je hais, se hâter).
bool aspiratedH(std::string_view verb)
{
    // Both the i and the ï spelling of haïr are listed. ConjugateFrench asks with the infinitive
    // after ï has been turned into i, while FrenchPronouns reads the infinitive back from row 8,
    // where the ï may have been restored.
    static constexpr const char* kVerbs[] = {
        "habler", "h\xE2" "bler", "hacher", "hachurer", "hair", "ha\xEF" "r", "haler", "h\xE2" "ler",
        "haleter", "hancher", "handicaper", "hannetonner", "hanter", "happer", "haranguer", "harasser",
        "harceler", "harder", "harnacher", "harpailler", "harper", "harponner", "hasarder", "h\xE2" "ter",
        "haubaner", "hausser", "haver", "havir", "h\xE9" "ler", "hennir", "hercher", "h\xE9" "risser",
        "h\xE9" "rissonner", "herscher", "herser", "heurter", "hi\xE9" "rarchiser", "hisser", "hocher",
        "hongrer", "hongroyer", "honnir", "hoqueter", "hotter", "houblonner", "houer", "houpper",
        "hourder", "hourdir", "houspiller", "housser", "houssiner", "hucher", "huer", "hululer",
        "humer", "hurler",
    };
    // Every listed verb starts with h, so any other verb is answered without a scan.
    if (verb.empty() || verb[0] != 'h')
        return false;
    for (const char* v : kVerbs)
        if (verb == v)
            return true;
    return false;
}

// Elision before a form: a vowel or a mute h.
bool elides(std::string_view form, bool aspirated)
{
    // An empty form or one starting with a consonant does not elide. An h elides only when the
    // verb's h is not aspirated: "j'habite", but "je hais".
    if (form.empty() || !isVowelStart(form[0]))
        return false;
    return !(form[0] == 'h' && aspirated);
}

// The infinitive (without "se "/"s'" and without following words) of a
// finished row 8.
std::string_view infinitiveOf(const ConjRow& row8)
{
    // Row 8 holds the infinitive, preceded by "se " or "s'" when reflexive and followed by any
    // trailing words. Both are removed here, so "s'amuïr" gives "amuïr" and "tenir compte" gives
    // "tenir".
    std::string_view s = ConjResult::text(row8);
    if (s.substr(0, 3) == "se ")
        s.remove_prefix(3);
    else if (s.substr(0, 2) == "s'")
        s.remove_prefix(2);
    const size_t blank = s.find(' ');
    return blank == std::string_view::npos ? s : s.substr(0, blank);
}

// Shows before + word + after in an information box titled "Input Error". Without a messages
// object the error stays silent.
void say(ConjMessages* messages, const char* before, std::string_view word, const char* after)
{
    if (!messages)
        return;
    std::string text(before);
    text.append(word);
    text.append(after);
    messages->show(text, "Input Error", ConjIcon::Information);
}

} // namespace

// ------------------------------------------------------------------ engine

bool ConjugateFrench(std::string_view word, int tense, ConjResult& r, ConjMessages* messages)
{
    // Cleared first, so a refused request does not leave the previous word's reflexive flag and
    // model in the result.
    r.Reflexive = false;
    r.Model = 0;
    // French has no future subjunctive (nor anything past the imperfect
    // subjunctive): such a request is refused without a message.
    if (tense < 0 || tense > TenseImperfectSubjunctive)
        return false;

    // Reflexive prefix.
    size_t start = 0;
    // "se " needs its blank. "s'" counts only when a letter follows at once, so "s' aimer" is not
    // taken as reflexive and fails the length check instead.
    if (word.substr(0, 3) == "se ") {
        start = 3;
        r.Reflexive = true;
    } else if (word.size() >= 3 && word[0] == 's' && word[1] == '\'' && word[2] != ' ') {
        start = 2;
        r.Reflexive = true;
    }

    // The verb runs to the next blank.
    size_t end = word.find(' ', start);
    // Without a blank, the verb runs to the end of the input.
    if (end == std::string_view::npos)
        end = word.size();
    // Counts bytes of the verb alone, without the reflexive prefix and the words that follow it.
    const size_t L = end - start;
    // verb[] holds at most 20 bytes plus its terminator. Anything shorter than three bytes is
    // refused as well.
    if (L < 3 || L > 20) {
        say(messages, "The word [ ", word, " ] is not a French infinitive.");
        return false;
    }
    char verb[21];
    for (size_t i = 0; i < L; ++i)
        verb[i] = static_cast<char>(cp1252Lower(static_cast<unsigned char>(word[start + i])));
    verb[L] = '\0';

    // Group by the last two letters.
    int groupRow;
    // -re, -er and -ir select the regular rows 2, 1 and 3. groupRow is a row index and is not
    // numbered like groupOf's bucket groups.
    if (verb[L - 2] == 'r' && verb[L - 1] == 'e') {
        groupRow = 2;
    } else if (verb[L - 2] == 'e' && verb[L - 1] == 'r') {
        groupRow = 1;
    } else if (verb[L - 2] == 'i' && verb[L - 1] == 'r') {
        groupRow = 3;
    } else if (verb[L - 2] == kIDiaer && verb[L - 1] == 'r') {
        groupRow = 3;
        verb[L - 2] = 'i';
    } else {
        say(messages, "The word [ ", word, " ] is not an infinitive.");
        return false;
    }

    // Model.
    const Tables& t = tables();
    // The key search sees the lowercased verb with any ï already turned into i, so "haïr" is
    // looked up as "hair".
    const int model = findModel(t, verb, L);
    r.Model = model;
    const std::string_view verbView(verb, L);

    // Rows from the model's entries, or from the group's regular endings.
    const ModelRow& M = t.rows[static_cast<size_t>(modelRow(model))];
    const ModelRow& G = t.rows[static_cast<size_t>(groupRow)];
    // Letters kept before a model's own entry. For example, "prendre" (L 7) with N 5 keeps "pr".
    // The clamp keeps the subtraction from wrapping when N exceeds L.
    const size_t keepM = L >= static_cast<size_t>(M.n) ? L - static_cast<size_t>(M.n) : 0;
    // Regular endings replace the last two letters, so "rendre" keeps "rend".
    const size_t keepG = L - 2;
    // Writes Forms[row] from entry e. An item of the model's own goes on the keepM stem; an empty
    // one falls back to the group's regular item on the keepG stem. Only an item of the model's
    // own marks the row irregular. For prendre's present, entries 0-2 are empty in row 42 and give
    // "prends", "prends" and "prend" from row 2, while entry 3 gives "pr" + "enons".
    auto fill = [&](int row, int e) {
        ConjRow& out = r.Forms[static_cast<size_t>(row)];
        const Entry& m = M.e[e];
        const bool own = m.len >= 0;
        const Entry& x = own ? m : G.e[e];
        r.Irregular[static_cast<size_t>(row)] = own ? 1 : 0;
        RowWriter(out) << std::string_view(verb, own ? keepM : keepG)
                       << std::string_view(x.text, x.len > 0 ? static_cast<size_t>(x.len) : 0);
    };
    // The imperative fills rows 1, 3 and 4 with 2s, 1p and 2p. Rows 0, 2 and 5 are emptied here;
    // row 0 later takes the negative form, and FrenchPronouns copies rows 1 and 4 into 2 and 5.
    if (tense == TenseImperative) {
        for (int row : {0, 2, 5}) {
            setRow(r.Forms[static_cast<size_t>(row)], {});
            r.Irregular[static_cast<size_t>(row)] = 0;
        }
        fill(1, 31);
        fill(3, 32);
        fill(4, 33);
    } else {
        // The five simple tenses start at 6 * tense, matching the row layout (present 0 up to
        // conditional 24). The two subjunctives start at 36 and 42.
        const int base = tense <= TenseConditional ? 6 * tense
            : tense == TensePresentSubjunctive     ? 36
                                                   : 42;
        for (int row = 0; row < 6; ++row)
            fill(row, base + row);
    }
    // The participles are filled for every tense: the past in row 6 from entry 35 and the present
    // in row 7 from entry 34. Row 8 starts as the bare infinitive.
    fill(6, 35);
    fill(7, 34);
    setRow(r.Forms[8], verbView);

    // Circumflex of the passé simple plural and of the imperfect subjunctive.
    if (tense == TensePreterite) {
        // fromEnd 4 is the vowel before "mes" or "tes". For example, suffi + "mes" becomes
        // "suffîmes".
        circumflexAt(r.Forms[3], 4);
        circumflexAt(r.Forms[4], 4);
    } else if (tense == TenseImperfectSubjunctive) {
        // Only the 3rd singular takes the circumflex here: conclu + "t" gives "conclut", which
        // becomes "conclût".
        circumflexAt(r.Forms[2], 2);
    }

    // Infinitive of a reflexive verb.
    const bool aspirated = aspiratedH(verbView);
    size_t prefix = 0;
    if (r.Reflexive) {
        const bool elide = elides(verbView, aspirated);
        setRow(r.Forms[8], elide ? "s'" : "se ");
        appendRow(r.Forms[8], verbView);
        // The length of "s'" or "se " in row 8. The ï step adds it to find the i in the
        // infinitive.
        prefix = elide ? 2 : 3;
    }

    // Accents and special participles.
    const int tenseMaskIndex = tense;
    // Bit row of the current tense's mask byte. Rows 6 and 7 test the participle bits.
    auto selected = [&](const Mask& mask, int row) {
        return (mask[static_cast<size_t>(tenseMaskIndex)] >> row) & 1;
    };
    if (model >= 86 && model <= 89) {
        // è: the last e/é before the final consonant group.
        const Mask& mask = (model == 86 || model == 89) ? kMaskA : kMaskB;
        auto isE = [](char c) { return c == 'e' || c == kEAcute; };
        // The e sits four bytes from the end, or five when two consonants follow it. For "céder"
        // the position is 1. For "régler", position 2 is 'g', so it moves to 1.
        long pos = static_cast<long>(L) - 4;
        if (pos >= 0 && !isE(verb[pos]))
            --pos;
        if (pos >= 0) {
            for (int row = 0; row < 8; ++row) {
                ConjRow& out = r.Forms[static_cast<size_t>(row)];
                // Only rows the mask selects and that still hold e or é at that position are
                // changed. For céder's present 1s, "céde" becomes "cède", while "cédons" is not
                // selected and keeps é.
                if (selected(mask, row) && static_cast<size_t>(pos) < rowLen(out) && isE(out[static_cast<size_t>(pos)])) {
                    out[static_cast<size_t>(pos)] = kEGrave;
                    r.Irregular[static_cast<size_t>(row)] = 1;
                }
            }
        }
    } else if (model == 26 && (verbView == "cro\xEEtre" || verbView == "recro\xEEtre")) {
        // The î sits four bytes from the end: position 3 in "croître" and 5 in "recroître".
        long pos = static_cast<long>(L) - 4;
        if (verb[pos] != kICirc && verb[pos] != 'i')
            --pos;
        for (int row = 0; row < 8; ++row) {
            if (!selected(kMaskC, row))
                continue;
            ConjRow& out = r.Forms[static_cast<size_t>(row)];
            const size_t len = rowLen(out);
            // Row 26 gives the present 1s "crois", whose i at position 3 becomes î, giving
            // "croîs".
            if (pos >= 0 && static_cast<size_t>(pos) < len && out[static_cast<size_t>(pos)] == 'i') {
                out[static_cast<size_t>(pos)] = kICirc;
                r.Irregular[static_cast<size_t>(row)] = 1;
            }
            // In the past participle and the passé simple the stem is shorter: "cru" has its u at
            // position 2, which becomes û, giving "crû", and "crus" becomes "crûs".
            if (pos >= 1 && static_cast<size_t>(pos - 1) < len && out[static_cast<size_t>(pos - 1)] == 'u') {
                out[static_cast<size_t>(pos - 1)] = kUCirc;
                r.Irregular[static_cast<size_t>(row)] = 1;
            }
        }
    } else if (model >= 90) {
        // ï: haïr, amuïr, ouïr.
        const Mask& mask = model == 91 ? kMaskHair : kMaskD;
        // ouïr's present participle is replaced outright. "oyant" has no i at position 2, so it
        // receives no ï.
        if (model == 92)
            setRow(r.Forms[7], "oyant");
        // The i left where the infinitive's ï stood, two bytes from the end. For haïr this is
        // position 2, as in "haïssons".
        const size_t pos = L - 2;
        auto diaeresis = [&](ConjRow& out, size_t at) {
            // An î is accepted too, because the circumflex step has already run. For example,
            // "haîmes" becomes "haïmes" and "haît" becomes "haït".
            if (at < rowLen(out) && (out[at] == 'i' || out[at] == kICirc)) {
                out[at] = kIDiaer;
                return true;
            }
            return false;
        };
        for (int row = 0; row < 8; ++row)
            if (selected(mask, row) && diaeresis(r.Forms[static_cast<size_t>(row)], pos))
                r.Irregular[static_cast<size_t>(row)] = 1;
        // Row 8 has no bit of its own and follows the past participle's bit. Its position is
        // shifted by the "s'" or "se " prefix.
        if (selected(mask, 6))
            diaeresis(r.Forms[8], pos + prefix);
    } else if (model == 78 && verbView == "messeoir") {
        // Row 78 would give "messeyant".
        setRow(r.Forms[7], "mess\xE9" "ant");
    } else if (model == 75 && endsWith(verbView, "assoir")) {
        // assoir, rassoir: assis, rassis.
        setRow(r.Forms[6], std::string_view(verb, L - 3));
        appendRow(r.Forms[6], "is");
    } else if (model == 60 && verbView == "repourvoir") {
        // Row 60's "éant" on the kept "repourv" would give "repourvéant".
        setRow(r.Forms[7], "repourvoyant");
    } else if (model == 20 && verbView == "clore" && tense == TensePresent) {
        // Only clore itself is changed: "clot" becomes "clôt". éclore and enclore keep row 20's
        // form.
        circumflexAt(r.Forms[2], 2);
    } else if (model == 19 && endsWith(verbView, "cire")) {
        // circoncire, occire: circoncis, occis.
        setRow(r.Forms[6], std::string_view(verb, L - 2));
        // Row 19's strip-only participle would give "circonci". Adding "s" gives "circoncis".
        appendRow(r.Forms[6], "s");
    } else if (model == 19 && endsWith(verbView, "confire")) {
        // confire, déconfire: confit.
        setRow(r.Forms[6], std::string_view(verb, L - 2));
        // Keeping L - 2 letters and adding "t" gives "confit", or "déconfit".
        appendRow(r.Forms[6], "t");
    } else if (model == 21 && (endsWith(verbView, "inclure") || endsWith(verbView, "occlure") || endsWith(verbView, "reclure"))) {
        // inclus, occlus, reclus (but conclu, exclu).
        setRow(r.Forms[6], std::string_view(verb, L - 2));
        // Adding "s" to the L - 2 letters gives "inclus", "occlus" and "reclus".
        appendRow(r.Forms[6], "s");
    } else if (model == 22 && (endsWith(verbView, "luire") || endsWith(verbView, "nuire"))) {
        // lui, relui, nui (but conduit, cuit).
        setRow(r.Forms[6], std::string_view(verb, L - 2));
    } else if (model == 15 && (endsWith(verbView, "absoudre") || endsWith(verbView, "dissoudre"))) {
        // absous, dissous (but résolu).
        setRow(r.Forms[6], std::string_view(verb, L - 4));
        // Row 15 would give "absolu". Keeping L - 4 letters and adding "us" gives "absous".
        appendRow(r.Forms[6], "us");
    }

    // Imperative: pronouns of a reflexive verb and the negative form.
    if (tense == TenseImperative) {
        ConjRow& neg = r.Forms[0];
        if (r.Reflexive) {
            // ne te lève pas, ne t'appelle pas
            const std::string_view form = ConjResult::text(r.Forms[1]);
            setRow(neg, elides(form, aspirated) ? "ne t'" : "ne te ");
            appendRow(neg, form);
            appendRow(r.Forms[1], "-toi");
            appendRow(r.Forms[3], "-nous");
            appendRow(r.Forms[4], "-vous");
        } else {
            // n'aime pas, n'habite pas, but ne hais pas
            const std::string_view form = ConjResult::text(r.Forms[1]);
            // For example, "n'aime pas" or "n'habite pas", but "ne hais pas", since haïr's h is
            // aspirated.
            setRow(neg, elides(form, aspirated) ? "n'" : "ne ");
            appendRow(neg, form);
        }
        appendRow(neg, " pas");
        // The negative row takes its irregular flag from the 2s form it is built from.
        r.Irregular[0] = r.Irregular[1];
    }

    // Words after the verb (tenir compte, aller à pied).
    if (end < word.size()) {
        // rest keeps its leading blank, as in " compte" for "tenir compte". Appended after " pas",
        // the negative reads "ne tiens pas compte".
        const std::string_view rest = word.substr(end);
        for (int row = 0; row < kConjRows; ++row) {
            if (tense == TenseImperative && (row == 2 || row == 5))
                continue; // filled from rows 1 and 4 by the pronoun step
            appendRow(r.Forms[static_cast<size_t>(row)], rest);
        }
    }
    // Row 0's phrase is the negative form itself. FrenchPronouns fills the other imperative
    // phrases.
    if (tense == TenseImperative)
        r.Phrases[0] = r.Forms[0];
    return true;
}

// Turns the finished forms of ConjugateFrench into phrases with subject, reflexive and que
// pronouns. For the imperative it only copies, and it also completes Forms rows 2 and 5. It reads
// Forms, Irregular, Reflexive and row 8, so it must run after ConjugateFrench on the same result
// with the same tense.
void FrenchPronouns(ConjResult& r, int tense)
{
    // The participles get no pronouns: their phrases equal their forms in every tense.
    r.Phrases[6] = r.Forms[6];
    r.Phrases[7] = r.Forms[7];
    if (tense == TenseImperative) {
        r.Phrases[1] = r.Forms[1];
        r.Phrases[3] = r.Forms[3];
        r.Phrases[4] = r.Forms[4];
        // Rows 2 and 5 repeat 2s and 2p. ConjugateFrench left them empty and skipped them when
        // appending trailing words, so the copies carry those words only once.
        r.Forms[2] = r.Forms[1];
        r.Phrases[2] = r.Forms[1];
        r.Irregular[2] = r.Irregular[1];
        r.Forms[5] = r.Forms[4];
        r.Phrases[5] = r.Forms[4];
        r.Irregular[5] = r.Irregular[4];
        return;
    }
    // que elides only before il and ils: "qu'il", "qu'ils".
    static constexpr std::string_view kQue[6] = {"que ", "que ", "qu'", "que ", "que ", "qu'"};
    static constexpr std::string_view kSubject[6] = {"je ", "tu ", "il ", "nous ", "vous ", "ils "};
    // Only je elides as a subject. The other five entries are the same in both tables.
    static constexpr std::string_view kSubjectElided[6] = {"j'", "tu ", "il ", "nous ", "vous ", "ils "};
    static constexpr std::string_view kObject[6] = {"me ", "te ", "se ", "nous ", "vous ", "se "};
    static constexpr std::string_view kObjectElided[6] = {"m'", "t'", "s'", "nous ", "vous ", "s'"};

    // aspiratedH is looked up only when some form starts with h, and then only once. Without an h,
    // elision does not depend on it.
    bool aspiratedKnown = false;
    bool aspirated = false;
    for (size_t p = 0; p < 6; ++p) {
        const std::string_view form = ConjResult::text(r.Forms[p]);
        if (!form.empty() && form[0] == 'h' && !aspiratedKnown) {
            aspirated = aspiratedH(infinitiveOf(r.Forms[8]));
            aspiratedKnown = true;
        }
        const bool elide = elides(form, aspirated);
        RowWriter out(r.Phrases[p]);
        // Tenses numbered above the imperative get "que " or "qu'", for example "qu'il s'appelle".
        if (tense > TenseImperative)
            out << kQue[p];
        // Reflexive forms get subject plus object pronoun, as in "je m'appelle" and "il
        // s'appelle". Other forms get the subject alone, as in "j'aime" and "je hais".
        if (r.Reflexive)
            out << kSubject[p] << (elide ? kObjectElided[p] : kObject[p]);
        else
            out << (elide ? kSubjectElided[p] : kSubject[p]);
        out << form;
    }
}

} // namespace ql
