// The Spanish engine: the infinitive's ending chooses one of 88 verb models from
// a table of 423 keys. A model is a short list of text replacements on the stem
// (before the regular endings are attached) and on the endings (after), with a
// few irregular procedures for the verbs that rewrite whole forms. Every row a
// replacement touches is marked irregular.
//
// All texts are code page 1252 bytes; the accented letters are spelled with the
// macros below so that no UTF-8 slips into a narrow literal.
#include "conjugation/Engines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace ql {

namespace {

// Each macro is one code page 1252 byte written as a hex escape. Adjacent literals concatenate, so
// "ar" EE is the three bytes of a future ending with its accent.
#define AA "\xE1" // á
#define EE "\xE9" // é
#define II "\xED" // í
#define OO "\xF3" // ó
#define UU "\xFA" // ú
#define UD "\xFC" // ü
#define NY "\xF1" // ñ

using sv = std::string_view;

// Bounds the whole first word, reflexive "se" included. ConjugateSpanish rejects longer words
// before copying into its kVerbMax + 1 byte buffer.
constexpr int kVerbMax = 20; // letters of an infinitive (with "se")

// ------------------------------------------------------------ regular endings

// [group -ar/-er/-ir][tense][person row]
constexpr sv kEndings[3][kConjTenses][6] = {
    {
        {"o", "as", "a", "amos", AA "is", "an"},
        {"aba", "abas", "aba", AA "bamos", "abais", "aban"},
        {"ar" EE, "ar" AA "s", "ar" AA, "aremos", "ar" EE "is", "ar" AA "n"},
        {EE, "aste", OO, "amos", "asteis", "aron"},
        {"ar" II "a", "ar" II "as", "ar" II "a", "ar" II "amos", "ar" II "ais", "ar" II "an"},
        {"es", "a", "e", "emos", "ad", "en"},
        {"e", "es", "e", "emos", EE "is", "en"},
        {"ara", "aras", "ara", AA "ramos", "arais", "aran"},
        {"are", "ares", "are", AA "remos", "areis", "aren"},
    },
    {
        {"o", "es", "e", "emos", EE "is", "en"},
        {II "a", II "as", II "a", II "amos", II "ais", II "an"},
        {"er" EE, "er" AA "s", "er" AA, "eremos", "er" EE "is", "er" AA "n"},
        {II, "iste", "i" OO, "imos", "isteis", "ieron"},
        {"er" II "a", "er" II "as", "er" II "a", "er" II "amos", "er" II "ais", "er" II "an"},
        {"as", "e", "a", "amos", "ed", "an"},
        {"a", "as", "a", "amos", AA "is", "an"},
        {"iera", "ieras", "iera", "i" EE "ramos", "ierais", "ieran"},
        {"iere", "ieres", "iere", "i" EE "remos", "iereis", "ieren"},
    },
    {
        {"o", "es", "e", "imos", II "s", "en"},
        {II "a", II "as", II "a", II "amos", II "ais", II "an"},
        {"ir" EE, "ir" AA "s", "ir" AA, "iremos", "ir" EE "is", "ir" AA "n"},
        {II, "iste", "i" OO, "imos", "isteis", "ieron"},
        {"ir" II "a", "ir" II "as", "ir" II "a", "ir" II "amos", "ir" II "ais", "ir" II "an"},
        {"as", "e", "a", "amos", "id", "an"},
        {"a", "as", "a", "amos", AA "is", "an"},
        {"iera", "ieras", "iera", "i" EE "ramos", "ierais", "ieran"},
        {"iere", "ieres", "iere", "i" EE "remos", "iereis", "ieren"},
    },
};

// ------------------------------------------------------------ row masks

// Rows of a mask byte: bits 0-5 the persons (in the imperative: negative 2nd
// singular, 2nd singular, 3rd singular, 1st plural, 2nd plural, 3rd plural),
// bit 6 the past participle, bit 7 the gerund.
constexpr uint8_t R1s = 0x01, R2s = 0x02, R3s = 0x04, R1p = 0x08, R2p = 0x10, R3p = 0x20;
// RP and RG select rows 6 and 7, the participle and the gerund; RSix selects the six person rows
// 0-5. Work::stem and Work::end read bit n of a mask as row n.
constexpr uint8_t RP = 0x40, RG = 0x80, RSix = 0x3F;

// T0-T13: for each tense the rows an operation applies to.
// Tenses: Pres, Impf, Fut, Pret, Cond, Imper, Pres subj, Impf subj, Fut subj.
constexpr uint8_t kMasks[14][kConjTenses] = {
    /* T0  */ {0x27, 0, 0, 0, 0, 0x27, 0x27, 0, 0},
    /* T1  */ {RG, RG, RG, 0xA4, RG, 0x88, 0x98, 0xBF, 0xBF},
    /* T2  */ {0xA7, RG, RG, 0xA4, RG, 0xAF, 0xBF, 0xBF, 0xBF},
    /* T3  */ {0, 0, 0, R1s, 0, 0x2D, RSix, 0, 0},
    /* T4  */ {R1s, 0, 0, 0, 0, 0x2D, RSix, 0, 0},
    /* T5  */ {RG, RG, RG, 0xA4, RG, RG, RG, 0xBF, 0xBF},
    /* T6  */ {RP, RP, RP, 0x5A, RP, RP, RP, RP, RP},
    /* T7  */ {0x27, 0, 0, 0, 0, 0x2F, RSix, 0, 0},
    /* T8  */ {0, 0, 0, 0, 0, R1p, 0x18, 0, 0},
    /* T9  */ {0x48, RP, RP, 0x5A, RP, 0x50, RP, RP, RP},
    /* T10 */ {0, 0, 0, RSix, 0, 0, 0, RSix, RSix},
    /* T11 */ {0, 0, RSix, 0, RSix, 0, 0, 0, 0},
    /* T12 */ {R1s, RSix, 0, 0, 0, 0x2F, RSix, 0, 0},
    /* T13 */ {0, 0, 0, 0, 0, 0x2D, RSix, 0, 0},
};

// ------------------------------------------------------------ model keys

struct ModelKey {
    // Stored forwards; buildKeyIndex reverses it so that matching compares letters from the end of
    // the infinitive.
    const char* key; // the infinitive ending, as written (folded, not reversed)
    // A whole key must have exactly the folded verb's length. So the whole "dar" catches only dar
    // itself, while the later non-whole "dar" catches every -dar verb that no earlier entry in its
    // bucket took.
    bool whole;      // true: matches only the whole infinitive
    // Index into kModels, 0-87.
    uint8_t model;
};

// In search order, grouped by bucket: ending group (-ar, -er, -ir), then the
// third letter from the end (none, a-z with ñ after n). The u-verbs aullar,
// embaular, aunar, aupar and baraustar take the accent on the u (model 80:
// aúllo, aúno); hendir and cernir change only e to ie, like discernir (model
// 82: hiendo but hendió, cerniendo). embestir changes e to i like vestir
// (model 52: embisto, embistió, embistiera) without ending in "vestir".
constexpr ModelKey kSpanishModelKeys[] = {
    {"ar", false, 0},
    {"aar", false, 0},
    {"probar", false, 25}, {"herbar", false, 53}, {"bar", false, 1},
    {"ahincar", true, 8}, {"volcar", false, 76}, {"clocar", false, 76}, {"desflocar", true, 76}, {"enllocar", true, 76}, {"trocar", false, 76}, {"trastocar", true, 76}, {"porcar", false, 76}, {"car", false, 67},
    {"dar", true, 27}, {"beldar", true, 53}, {"regoldar", true, 6}, {"soldar", false, 25}, {"andar", true, 10}, {"desandar", true, 10}, {"hacendar", true, 53}, {"mendar", false, 53}, {"merendar", true, 53}, {"rrendar", false, 53}, {"denodar", true, 25}, {"rodar", false, 25}, {"cordar", false, 25}, {"desdar", true, 27}, {"dar", false, 1},
    {"ear", false, 1},
    {"far", false, 1},
    {"cegar", true, 62}, {"plegar", false, 62}, {"negar", false, 62}, {"regar", true, 62}, {"fregar", false, 62}, {"sorregar", true, 62}, {"stregar", false, 62}, {"segar", false, 62}, {"cabrahigar", false, 19}, {"olgar", false, 24}, {"alongar", true, 24}, {"rogar", true, 24}, {"jugar", true, 44}, {"gar", false, 51},
    {"ahuchar", true, 80}, {"har", false, 1},
    {"ciar", true, 87}, {"rociar", true, 87}, {"vaciar", true, 87}, {"adiar", true, 87}, {"fiar", true, 87}, {"afiar", false, 87}, {"confiar", false, 87}, {"porfiar", true, 87}, {"vigiar", true, 87}, {"chiar", false, 87}, {"enlejiar", true, 87}, {"liar", true, 87}, {"aliar", true, 87}, {"ampliar", true, 87}, {"desliar", true, 87}, {"miar", true, 87}, {"piar", true, 87}, {"espiar", true, 87}, {"expiar", true, 87}, {"repatriar", true, 87}, {"contrariar", true, 87}, {"inventariar", true, 87}, {"variar", false, 87}, {"calabriar", true, 87}, {"criar", false, 87}, {"friar", false, 87}, {"averiar", true, 87}, {"arriar", true, 87}, {"descarriar", true, 87}, {"chirriar", true, 87}, {"amurriar", true, 87}, {"expurriar", true, 87}, {"zurriar", true, 87}, {"triar", true, 87}, {"expatriar", true, 87}, {"estriar", true, 87}, {"istriar", true, 87}, {"demasiar", true, 87}, {"cuantiar", false, 87}, {"enhastiar", true, 87}, {"amnistiar", true, 87}, {"guiar", true, 87}, {"baquiar", true, 87}, {"esquiar", true, 87}, {"aviar", true, 87}, {"gaviar", true, 87}, {"extraviar", true, 87}, {"desaviar", true, 87}, {"ataviar", true, 87}, {"enviar", false, 87}, {"desviar", true, 87}, {"iar", false, 1},
    {"jar", false, 1},
    {"kar", false, 0},
    {"aneblar", false, 53}, {"temblar", false, 53}, {"moblar", false, 25}, {"poblar", false, 25}, {"encoclar", true, 25}, {"helar", true, 53}, {"deshelar", true, 53}, {"melar", true, 53}, {"enmelar", true, 53}, {"desmelar", true, 53}, {"raillar", false, 9}, {"acollar", true, 25}, {"apercollar", true, 25}, {"descollar", true, 25}, {"degollar", true, 6}, {"hollar", false, 25}, {"amollar", true, 25}, {"sollar", false, 25}, {"aullar", false, 80}, {"colar", true, 25}, {"recolar", true, 25}, {"scolar", false, 25}, {"dolar", false, 25}, {"desmajolar", true, 25}, {"amolar", true, 25}, {"abu" NY "olar", true, 25}, {"esolar", false, 25}, {"consolar", false, 25}, {"volar", false, 25}, {"azolar", true, 25}, {"aislar", false, 9}, {"embaular", false, 80}, {"lar", false, 1},
    {"ahumar", true, 80}, {"mar", false, 1},
    {"sainar", false, 9}, {"descafeinar", true, 9}, {"tronar", true, 25}, {"atronar", true, 25}, {"retronar", true, 25}, {"sonar", true, 25}, {"asonar", true, 25}, {"resonar", true, 25}, {"disonar", true, 25}, {"grandisonar", true, 25}, {"unisonar", true, 25}, {"consonar", true, 25}, {"gobernar", false, 53}, {"infernar", true, 53}, {"apernar", true, 53}, {"entrepernar", true, 53}, {"despernar", true, 53}, {"vernar", false, 53}, {"cornar", false, 25}, {"aunar", true, 80}, {"nar", false, 1},
    {"so" NY "ar", false, 25}, {NY "ar", false, 1},
    {"oar", false, 1},
    {"aupar", true, 80}, {"par", false, 1},
    {"qar", false, 0},
    {"quebrar", false, 53}, {"desmembrar", true, 53}, {"sembrar", false, 53}, {"pedrar", false, 53}, {"deslendrar", true, 53}, {"denegrar", true, 53}, {"airar", true, 9}, {"desairar", true, 9}, {"encorar", true, 25}, {"agorar", true, 6}, {"engorar", true, 6}, {"errar", true, 37}, {"aberrar", true, 53}, {"cerrar", true, 53}, {"entrecerrar", true, 53}, {"encerrar", true, 53}, {"desencerrar", true, 53}, {"desaferrar", true, 53}, {"herrar", false, 53}, {"serrar", false, 53}, {"terrar", false, 53}, {"contrar", false, 25}, {"adestrar", true, 53}, {"mostrar", false, 25}, {"rar", false, 1},
    {"confesar", true, 53}, {"atesar", true, 53}, {"entesar", true, 53}, {"travesar", false, 53}, {"incensar", true, 53}, {"pensar", true, 53}, {"repensar", true, 53}, {"grosar", false, 25}, {"desosar", true, 65}, {"rehusar", true, 80}, {"sar", false, 1},
    {"apretar", false, 53}, {"soltar", true, 25}, {"apacentar", true, 53}, {"decentar", true, 53}, {"recentar", true, 53}, {"acrecentar", true, 53}, {"encentar", true, 53}, {"dentar", true, 53}, {"endentar", true, 53}, {"desdentar", true, 53}, {"alentar", false, 53}, {"mentar", true, 53}, {"sementar", true, 53}, {"cimentar", true, 53}, {"regimentar", true, 53}, {"salpimentar", true, 53}, {"escarmentar", true, 53}, {"sarmentar", true, 53}, {"emparentar", true, 53}, {"ensangrentar", true, 53}, {"sentar", true, 53}, {"asentar", false, 53}, {"tentar", true, 53}, {"atentar", true, 53}, {"desatentar", true, 53}, {"retentar", true, 53}, {"destentar", true, 53}, {"ventar", true, 53}, {"aventar", true, 53}, {"reaventar", true, 53}, {"reventar", true, 53}, {"herventar", true, 53}, {"desventar", true, 53}, {"contar", false, 25}, {"euntar", false, 9}, {"encubertar", true, 53}, {"certar", false, 53}, {"despertar", true, 53}, {"desertar", true, 53}, {"entortar", true, 25}, {"estar", true, 38}, {"manifestar", true, 53}, {"hestar", false, 53}, {"costar", true, 25}, {"acostar", true, 25}, {"recostar", true, 25}, {"denostar", true, 25}, {"apostar", true, 25}, {"tostar", false, 25}, {"baraustar", false, 80}, {"tar", false, 1},
    {"cuar", false, 1}, {"guar", false, 7}, {"uar", false, 80},
    {"nevar", false, 53}, {"renovar", true, 25}, {"ncovar", false, 25}, {"var", false, 1},
    {"war", false, 0},
    {"xar", false, 1},
    {"yar", false, 1},
    {"pezar", false, 34}, {"aizar", false, 35}, {"eizar", false, 35}, {"enlenzar", true, 34}, {"menzar", false, 34}, {"rgonzar", false, 15}, {"forzar", true, 39}, {"reforzar", true, 39}, {"esforzar", true, 39}, {"almorzar", true, 39}, {"zar", false, 21},

    {"er", false, 0},
    {"caer", false, 20}, {"raer", true, 20}, {"traer", false, 75}, {"aer", false, 0},
    {"caber", true, 18}, {"haber", true, 40}, {"saber", false, 66}, {"ber", false, 2},
    {"facer", false, 41}, {"hacer", false, 41}, {"mecer", true, 46}, {"remecer", true, 46}, {"encer", false, 46}, {"cocer", false, 22}, {"ercer", false, 46}, {"torcer", false, 22}, {"cer", false, 48},
    {"heder", false, 61}, {"cender", false, 61}, {"defender", true, 61}, {"hender", true, 61}, {"pretender", true, 2}, {"tender", false, 61}, {"poder", true, 55}, {"perder", true, 61}, {"order", false, 47}, {"der", false, 2},
    {"eer", false, 26},
    {"fer", false, 0},
    {"ger", false, 23},
    {"her", false, 0},
    {"ier", false, 0},
    {"jer", false, 2},
    {"ker", false, 0},
    {"valer", false, 86}, {"ller", false, 85}, {"oler", true, 50}, {"doler", false, 47}, {"moler", false, 47}, {"soler", true, 47}, {"ler", false, 2},
    {"mer", false, 2},
    {"tener", false, 74}, {"poner", false, 57}, {"cerner", true, 61}, {"ner", false, 2},
    {NY "er", false, 85},
    {"oer", false, 26},
    {"romper", false, 4}, {"per", false, 2},
    {"qer", false, 0},
    {"querer", false, 60}, {"rer", false, 2},
    {"ser", true, 72}, {"ser", false, 2},
    {"verter", false, 61}, {"ter", false, 2},
    {"uer", false, 0},
    {"ver", true, 78}, {"rever", true, 78}, {"prever", true, 78}, {"entrever", true, 78}, {"antever", true, 78}, {"solver", false, 54}, {"volver", false, 54}, {"olver", false, 47}, {"over", false, 47}, {"herver", true, 61}, {"trasver", true, 78}, {"ver", false, 2},
    {"wer", false, 0},
    {"xer", false, 0},
    {"yer", false, 0},
    {"zer", false, 0},

    {"ir", true, 43},
    {"embair", true, 33}, {"air", false, 43},
    {"concebir", false, 52}, {"ohibir", false, 87}, {"scribir", false, 14}, {"bir", false, 3},
    {"decir", true, 28}, {"contradecir", true, 28}, {"maldecir", true, 81}, {"bendecir", true, 81}, {"esperdecir", true, 69}, {"decir", false, 58}, {"ducir", false, 59}, {"lucir", false, 83}, {"cir", false, 69},
    {"medir", false, 52}, {"anedir", true, 52}, {"pedir", false, 52}, {"hendir", true, 82}, {"rendir", true, 52}, {"dir", false, 3},
    {"eir", false, 63},
    {"fir", false, 0},
    {"egir", false, 32}, {"gir", false, 73},
    {"hir", false, 52},
    {"iir", false, 0},
    {"jir", false, 3},
    {"kir", false, 0},
    {"alir", false, 68}, {"llir", false, 17}, {"lir", false, 3},
    {"gemir", true, 52}, {"ormir", false, 31}, {"imprimir", false, 84}, {"mir", false, 3},
    {"venir", false, 77}, {"cernir", true, 82}, {"concernir", true, 82}, {"discernir", true, 82}, {"eunir", false, 79}, {"nir", false, 3},
    {"e" NY "ir", false, 64}, {NY "ir", false, 17},
    {"oir", false, 49},
    {"pir", false, 3},
    {"qir", false, 0},
    {"abrir", false, 11}, {"cubrir", false, 11}, {"podrir", false, 56}, {"pudrir", false, 16}, {"erir", false, 71}, {"quirir", false, 5}, {"morir", false, 45}, {"rir", false, 3},
    {"asir", false, 13}, {"sir", false, 3},
    {"etir", false, 52}, {"entir", false, 71}, {"vertir", false, 71}, {"vestir", false, 52}, {"embestir", false, 52}, {"tir", false, 3},
    {"seguir", false, 70}, {"tinguir", false, 30}, {"arguir", false, 12}, {"erguir", true, 36}, {"quir", false, 29}, {"uir", false, 42},
    {"hervir", false, 71}, {"servir", false, 52}, {"vir", false, 3},
    {"wir", false, 0},
    {"xir", false, 0},
    {"yir", false, 0},
    {"zir", false, 0},
};
// Checked at compile time, so adding or removing an entry without changing this count stops the
// build.
static_assert(std::size(kSpanishModelKeys) == 423, "the Spanish key table has 423 entries");

// The key table reversed and indexed once: for every (ending group, third
// letter from the end) bucket the first and the last entry.
constexpr int kKeyMax = 20;
// Number of keys; sizes the reversed copies in KeyIndex.
constexpr int kKeyCount = static_cast<int>(std::size(kSpanishModelKeys));
// Bucket letters as letterOf numbers them: 0 for two-letter keys, 1 for ñ, 2-27 for a-z.
constexpr int kLetters = 28; // none, ñ, a-z

// Built entirely at compile time by buildKeyIndex; findModel only reads it.
struct KeyIndex {
    // Each key reversed, so "probar" is stored as "raborp"; the bytes after it stay zero. A key
    // must be shorter than kKeyMax.
    char key[kKeyCount][kKeyMax]; // reversed
    // Key lengths, which findModel compares against the folded verb length.
    uint8_t len[kKeyCount];
    // Index of the first entry of each bucket, or -1 when no entry falls into it. The first index
    // is the group: -ar, -er, -ir.
    int16_t first[3][kLetters];
    // Index of the last entry of each bucket; findModel falls back to this entry's model when
    // nothing in the bucket matches.
    int16_t last[3][kLetters];
};

// Maps the vowel before the final r to the ending group, or -1 for any other byte. A folded í
// arrives here as 'i'.
constexpr int groupOf(char c) { return c == 'a' ? 0 : c == 'e' ? 1 : c == 'i' ? 2 : -1; }

// Works on a reversed key, so key[2] is the third letter from the end of the infinitive: for
// "raborp" it is 'b', giving 2 + 1 = 3.
constexpr int letterOf(const char* key, int len)
{
    // Two-letter keys such as "ar" have no third letter and fall into bucket 0.
    if (len < 3)
        return 0;
    const char c = key[2];
    // ñ, the byte spelled NY, gets its own bucket 1.
    if (c == '\xF1')
        return 1;
    // Any other byte, uppercase included, yields -1; the key table holds only lowercase letters
    // and ñ.
    return (c >= 'a' && c <= 'z') ? 2 + (c - 'a') : -1;
}

// Reverses every key into KeyIndex and records each bucket's boundaries. Because kKeyIndex is
// constexpr, reaching any throw makes the initializer not a constant expression, so a malformed
// table fails to compile instead of failing at run time.
constexpr KeyIndex buildKeyIndex()
{
    KeyIndex x{};
    // Every bucket starts empty (-1); only buckets that receive entries get indices.
    for (auto& g : x.first)
        for (auto& b : g)
            b = -1;
    for (auto& g : x.last)
        for (auto& b : g)
            b = -1;
    int prevGroup = -1, prevLetter = -1;
    for (int i = 0; i < kKeyCount; ++i) {
        const char* k = kSpanishModelKeys[i].key;
        int n = 0;
        while (k[n])
            ++n;
        // A key needs at least its "ar", "er" or "ir" ending and must leave room within kKeyMax
        // bytes.
        if (n < 2 || n >= kKeyMax)
            throw "key length";
        for (int j = 0; j < n; ++j)
            x.key[i][j] = k[n - 1 - j];
        x.len[i] = static_cast<uint8_t>(n);
        const int g = groupOf(x.key[i][1]);
        const int l = letterOf(x.key[i], n);
        // Every key must end in r preceded by a, e or i, with a third-from-last letter that has a
        // bucket.
        if (x.key[i][0] != 'r' || g < 0 || l < 0)
            throw "key ending";
        // A new bucket begins whenever the group or letter changes from the previous entry.
        // Finding that bucket already started means its entries are split across the table, which
        // findModel's first-to-last scan could not handle.
        if (g != prevGroup || l != prevLetter) {
            if (x.first[g][l] >= 0)
                throw "bucket split"; // every bucket is one run of entries
            x.first[g][l] = static_cast<int16_t>(i);
            prevGroup = g;
            prevLetter = l;
        }
        // Advances with each entry, so after the loop it holds the bucket's final entry.
        x.last[g][l] = static_cast<int16_t>(i);
    }
    return x;
}

// Evaluated by the compiler; nothing runs at program start.
constexpr KeyIndex kKeyIndex = buildKeyIndex();

// Folds an infinitive to its search key: read backwards, accents dropped
// (ñ stays a letter of its own), everything but letters skipped.
int foldKey(sv verb, char* out)
{
    // Stops after kKeyMax letters, so a longer verb keeps only its tail, which is the part the
    // keys compare.
    int n = 0;
    // Walks from the last byte backwards, so out[0] is the final letter. For "Probar" the result
    // is "raborp" with length 6.
    for (size_t i = verb.size(); i-- > 0 && n < kKeyMax;) {
        const unsigned char c = static_cast<unsigned char>(verb[i]);
        char f;
        switch (c) {
        case 0xE1: f = 'a'; break;
        case 0xE9: f = 'e'; break;
        case 0xED: f = 'i'; break;
        case 0xF3: f = 'o'; break;
        // ú and ü both fold to u.
        case 0xFA:
        case 0xFC: f = 'u'; break;
        // ñ keeps its own byte, matching the keys spelled with NY.
        case 0xF1: f = '\xF1'; break;
        default:
            // ASCII capitals are lowercased by adding 32. Every other byte is dropped without
            // taking a slot.
            if (c >= 'a' && c <= 'z')
                f = static_cast<char>(c);
            else if (c >= 'A' && c <= 'Z')
                f = static_cast<char>(c + 32);
            else
                continue;
        }
        out[n++] = f;
    }
    return n;
}

// Returns the model of the first key in the verb's bucket whose reversed letters all equal the
// start of the folded verb; table order decides between several matches. For example, "acabar"
// folds to "rabaca". In bucket (-ar, b), "probar" and "herbar" both fail at the fourth letter, and
// "bar" matches all three of its letters, giving model 1.
int findModel(const char* key, int n)
{
    // Keys that are too short, outside -ar/-er/-ir, or whose bucket holds no entry all get model
    // 0.
    if (n < 2)
        return 0;
    const int g = groupOf(key[1]);
    const int l = letterOf(key, n);
    if (g < 0 || l < 0)
        return 0;
    const int first = kKeyIndex.first[g][l];
    const int last = kKeyIndex.last[g][l];
    if (first < 0)
        return 0;
    for (int i = first; i <= last; ++i) {
        const int kn = kKeyIndex.len[i];
        // A whole key is tried only at exactly the verb's length; any other key is tried only when
        // it is not longer than the verb.
        if (kSpanishModelKeys[i].whole ? kn != n : kn > n)
            continue;
        const char* k = kKeyIndex.key[i];
        int j = 2; // the first two letters are those of the bucket
        while (j < kn && k[j] == key[j])
            ++j;
        if (j == kn)
            return kSpanishModelKeys[i].model;
    }
    // No key in the bucket matched in full, so the bucket's last entry serves as its default
    // model.
    return kSpanishModelKeys[last].model;
}

// ------------------------------------------------------------ verb models

enum class Op : uint8_t { None, Stem, End, Back, Proc };

// Row selections beyond the fourteen tables.
constexpr uint8_t SelP = 14;    // the past participle, every tense
// Selections 14-16 lie past the fourteen kMasks tables, so Work::mask tests for them before using
// the table.
constexpr uint8_t SelAllG = 15; // the six persons and the gerund, every tense
constexpr uint8_t SelT10G = 16; // T10 and the gerund

// Procedure numbers for runProc, starting at 1. A Change built with X stores one in arg.
enum Proc : uint8_t {
    PAndar = 1, PDar, PEstar, PCaer, PTraer, PCaber, PHaber, PSaber, PHacer, PPoderQuerer,
    PValer, PSalir, PTener, PPoner, PVenir, PSer, PVer, PIr, PDecir, PBendecir, PConducir,
    POir, PRomper, PFreir,
};

// One operation of a model. Op::None, the default, does nothing, so unused slots in Model's arrays
// are skipped.
struct Change {
    Op op = Op::None;
    uint8_t arg = 0; // mask selection, count of Back, or procedure
    // from is searched for by its first character only; its length says how many characters are
    // replaced. to may be empty, which deletes them.
    sv from;
    sv to;
};

// Short builders that keep kModels readable: S and E take a mask selection, Back a count, X a
// procedure.
constexpr Change S(uint8_t sel, sv from, sv to) { return {Op::Stem, sel, from, to}; }
constexpr Change E(uint8_t sel, sv from, sv to) { return {Op::End, sel, from, to}; }
constexpr Change Back(uint8_t n) { return {Op::Back, n, {}, {}}; }
constexpr Change X(Proc p) { return {Op::Proc, p, {}, {}}; }

// applyChange runs stem before the regular endings are appended and end after, each array in
// order. Order matters within end, because a Back shifts where the later end changes start
// searching.
struct Model {
    Change stem[3]; // before the endings are attached
    Change end[4];  // after
};

// Indexed by the model number that findModel returns, so the positions must agree with the numbers
// in kSpanishModelKeys. For example, model 53's S(0, "e", "ie") turns the stem "pens" of pensar
// into "piens" in the rows kMasks[0] selects for the tense.
constexpr Model kModels[88] = {
    /*  0 */ {{}, {}},
    /*  1 */ {{}, {}},
    /*  2 */ {{}, {}},
    /*  3 */ {{}, {}},
    /*  4 */ {{}, {X(PRomper)}},
    /*  5 */ {{S(0, "i", "ie")}, {}},
    /*  6 */ {{S(0, "o", UD "e")}, {}},
    /*  7 */ {{S(3, "u", UD)}, {}},
    /*  8 */ {{S(3, "c", "qu"), S(0, "i", II)}, {}},
    /*  9 */ {{S(0, "i", II)}, {}},
    /* 10 */ {{}, {X(PAndar)}},
    /* 11 */ {{}, {Back(1), E(SelP, "rid", "iert")}},
    /* 12 */ {{S(7, UD, "uy"), S(5, UD, "u")}, {E(5, "i", "y")}},
    /* 13 */ {{S(4, "s", "sg")}, {}},
    /* 14 */ {{}, {Back(1), E(SelP, "bid", "t")}},
    /* 15 */ {{S(0, "o", UD "e"), S(3, "z", "c")}, {}},
    /* 16 */ {{S(SelP, "u", "o")}, {}},
    /* 17 */ {{}, {E(5, "i", "")}},
    /* 18 */ {{S(4, "cab", "quep"), S(10, "cab", "cup")}, {X(PCaber)}},
    /* 19 */ {{S(3, "g", "gu"), S(0, "i", II)}, {}},
    /* 20 */ {{}, {X(PCaer)}},
    /* 21 */ {{S(3, "z", "c")}, {}},
    /* 22 */ {{S(0, "o", "ue"), S(4, "c", "z")}, {}},
    /* 23 */ {{S(4, "g", "j")}, {}},
    /* 24 */ {{S(0, "o", "ue"), S(3, "g", "gu")}, {}},
    /* 25 */ {{S(0, "o", "ue")}, {}},
    /* 26 */ {{}, {E(5, "i", "y"), E(6, "i", II)}},
    /* 27 */ {{}, {X(PDar)}},
    /* 28 */ {{S(11, "ec", "")}, {X(PDecir)}},
    /* 29 */ {{S(4, "qu", "c")}, {}},
    /* 30 */ {{S(4, "gu", "g")}, {}},
    /* 31 */ {{S(0, "o", "ue"), S(1, "o", "u")}, {}},
    /* 32 */ {{S(2, "e", "i"), S(4, "g", "j")}, {}},
    /* 33 */ {{}, {Back(2), E(7, "ba", "by"), E(5, "i", "y"), E(9, "i", II)}},
    /* 34 */ {{S(0, "e", "ie"), S(3, "z", "c")}, {}},
    /* 35 */ {{S(0, "i", II), S(3, "z", "c")}, {}},
    /* 36 */ {{S(2, "e", "i"), S(4, "gu", "g")}, {}},
    /* 37 */ {{S(0, "e", "ye")}, {}},
    /* 38 */ {{}, {X(PEstar)}},
    /* 39 */ {{S(0, "o", "ue"), S(3, "z", "c")}, {}},
    /* 40 */ {{S(10, "a", "u")}, {E(11, "e", ""), X(PHaber)}},
    /* 41 */ {{S(10, "a", "i"), S(11, "c", ""), S(4, "c", "g")}, {E(11, "e", ""), X(PHacer)}},
    /* 42 */ {{S(7, "u", "uy")}, {E(5, "i", "y")}},
    /* 43 */ {{}, {X(PIr)}},
    /* 44 */ {{S(0, "u", "ue"), S(3, "g", "gu")}, {}},
    /* 45 */ {{S(SelP, "o", "ue"), S(0, "o", "ue"), S(1, "o", "u")}, {Back(1), E(SelP, "id", "t")}},
    /* 46 */ {{S(4, "c", "z")}, {}},
    /* 47 */ {{S(0, "o", "ue")}, {}},
    /* 48 */ {{S(4, "c", "zc")}, {}},
    /* 49 */ {{}, {X(POir)}},
    /* 50 */ {{S(0, "o", "hue")}, {}},
    /* 51 */ {{S(3, "g", "gu")}, {}},
    /* 52 */ {{S(2, "e", "i")}, {}},
    /* 53 */ {{S(0, "e", "ie")}, {}},
    /* 54 */ {{S(0, "o", "ue")}, {Back(3), E(SelP, "olvid", "uelt")}},
    /* 55 */ {{S(0, "o", "ue"), S(SelT10G, "o", "u")}, {E(11, "e", ""), X(PPoderQuerer)}},
    /* 56 */ {{S(SelAllG, "o", "u")}, {}},
    /* 57 */ {{S(4, "n", "ng"), S(10, "on", "us")}, {E(11, "e", "d"), X(PPoner)}},
    /* 58 */ {{}, {X(PBendecir), E(SelP, "edid", "ich")}},
    /* 59 */ {{S(4, "c", "zc")}, {X(PConducir)}},
    /* 60 */ {{S(0, "e", "ie"), S(10, "er", "is")}, {E(11, "e", ""), X(PPoderQuerer)}},
    /* 61 */ {{S(0, "e", "ie")}, {}},
    /* 62 */ {{S(0, "e", "ie"), S(3, "g", "gu")}, {}},
    /* 63 */ {{S(0, "e", II), S(8, "e", "i"), S(5, "e", "")}, {E(9, "i", II), X(PFreir)}},
    /* 64 */ {{S(2, "e", "i")}, {E(5, "i", "")}},
    /* 65 */ {{S(0, "o", "hue")}, {}},
    /* 66 */ {{S(10, "ab", "up"), S(13, "a", "e")}, {E(11, "e", ""), X(PSaber)}},
    /* 67 */ {{S(3, "c", "qu")}, {}},
    /* 68 */ {{S(4, "l", "lg")}, {E(11, "i", "d"), X(PSalir)}},
    /* 69 */ {{S(4, "c", "z")}, {}},
    /* 70 */ {{S(2, "e", "i"), S(4, "gu", "g")}, {}},
    /* 71 */ {{S(0, "e", "ie"), S(1, "e", "i")}, {}},
    /* 72 */ {{S(10, "s", "fu")}, {X(PSer)}},
    /* 73 */ {{S(4, "g", "j")}, {}},
    /* 74 */ {{S(4, "n", "ng"), S(10, "en", "uv")}, {E(11, "e", "d"), X(PTener)}},
    /* 75 */ {{}, {X(PTraer)}},
    /* 76 */ {{S(0, "o", "ue"), S(3, "c", "qu")}, {}},
    /* 77 */ {{S(4, "n", "ng"), S(SelT10G, "e", "i")}, {E(11, "i", "d"), X(PVenir)}},
    /* 78 */ {{S(12, "v", "ve")}, {X(PVer)}},
    /* 79 */ {{S(0, "u", UU)}, {}},
    /* 80 */ {{S(0, "u", UU)}, {}},
    /* 81 */ {{}, {X(PBendecir)}},
    /* 82 */ {{S(0, "e", "ie")}, {}},
    /* 83 */ {{S(4, "c", "zc")}, {}},
    /* 84 */ {{}, {S(SelP, "rimido", "reso")}},
    /* 85 */ {{}, {E(5, "i", "")}},
    /* 86 */ {{S(4, "l", "lg")}, {E(11, "e", "d"), X(PValer)}},
    /* 87 */ {{S(0, "i", II)}, {}},
};

// ------------------------------------------------------------ the work rows

struct Work {
    // Rows are written in place into the caller's result.
    ConjResult& r;
    // Engine tense 0-8; it picks the column of kMasks that mask() reads and the case in runProc.
    int tense;
    sv verb;        // the infinitive without "se"
    // Every write goes through replace, append or setForm, which keeps len equal to the row's text
    // length.
    int len[9];     // current length of rows 0-8
    // ConjugateSpanish sets it to each row's length before its ending is appended. back lowers it,
    // and end treats a negative value as 0.
    int start[8];   // where each row's ending starts (moved by Back)

    // Turns a Change's selection into a row mask for the current tense. Any value that is not
    // below 14, SelP or SelAllG is read as SelT10G.
    uint8_t mask(uint8_t sel) const
    {
        if (sel < 14)
            return kMasks[sel][tense];
        if (sel == SelP)
            return RP;
        if (sel == SelAllG)
            return RSix | RG;
        return static_cast<uint8_t>(kMasks[10][tense] | RG); // SelT10G
    }

    // Replaces m characters of `row` at k by `to`, cutting at the row's size.
    void replace(int row, int k, int m, sv to)
    {
        char* s = r.Forms[static_cast<size_t>(row)].data();
        const int len0 = len[row];
        // m is clamped so the removed span never runs past the row's end.
        if (m > len0 - k)
            m = len0 - k;
        // The tail is saved first because to may be longer or shorter than m, and writing to in
        // place would overwrite the tail.
        char tail[kConjRowSize];
        // For example, row "esto" with k 3, m 1 and to "oy" has an empty tail and becomes "estoy",
        // length 5.
        const int tailLen = len0 - k - m;
        std::memcpy(tail, s + k + m, static_cast<size_t>(tailLen));
        // cap leaves one byte for the terminator; both the new text and the tail are cut there, so
        // a row never exceeds kConjRowSize.
        constexpr int cap = kConjRowSize - 1;
        int pos = k;
        int n = std::min(static_cast<int>(to.size()), cap - pos);
        std::memcpy(s + pos, to.data(), static_cast<size_t>(n));
        pos += n;
        n = std::min(tailLen, cap - pos);
        std::memcpy(s + pos, tail, static_cast<size_t>(n));
        pos += n;
        s[pos] = '\0';
        len[row] = pos;
        // Every replacement flags the row irregular, even when the text comes out the same.
        r.Irregular[static_cast<size_t>(row)] = 1;
    }

    // Stem change: in every selected row, the last occurrence of from's first
    // character and the characters after it (as many as `from` has) become `to`.
    void stem(uint8_t rows, sv from, sv to)
    {
        // Only rows 0-7 can be selected. The search starts at the row's end, so once endings are
        // attached it can land on an ending letter; that is why stem changes normally run first.
        for (int row = 0; row < 8; ++row) {
            if (!(rows & (1u << row)))
                continue;
            const char* s = r.Forms[static_cast<size_t>(row)].data();
            // A row without the character is left unchanged and unflagged.
            for (int k = len[row] - 1; k >= 0; --k)
                if (s[k] == from[0]) {
                    replace(row, k, static_cast<int>(from.size()), to);
                    break;
                }
        }
    }

    // Ending change: in every selected row, the first occurrence of from's first
    // character at or after the ending start. A selected row without it ends the
    // whole change; the rows after it stay as they are.
    void end(uint8_t rows, sv from, sv to)
    {
        // Rows are handled from 0 upwards, so when a selected row lacks the character, the lower
        // rows are already changed and the higher ones stay as they are.
        for (int row = 0; row < 8; ++row) {
            if (!(rows & (1u << row)))
                continue;
            const char* s = r.Forms[static_cast<size_t>(row)].data();
            // A Back can push start below zero; the search then begins at the row's first
            // character.
            int k = start[row] < 0 ? 0 : start[row];
            // Only from's first character is compared; the rest are replaced unchecked. For
            // example, end(R1s, "abo", "e") on "habo" with start 1 finds 'a' at 1 and replaces
            // three characters, giving "he".
            while (k < len[row] && s[k] != from[0])
                ++k;
            if (k >= len[row])
                return;
            replace(row, k, static_cast<int>(from.size()), to);
        }
    }

    // Moves the ending start of rows 0-7 back by n, cumulatively and whether a row is selected or
    // not, so later end changes can reach into the stem.
    void back(int n)
    {
        for (int& s : start)
            s -= n;
    }

    // Sets one character of a row (no flag; the row is flagged by then).
    void put(int row, int k, char c)
    {
        // Out-of-range positions are ignored, and the length never changes.
        if (k >= 0 && k < len[row])
            r.Forms[static_cast<size_t>(row)][static_cast<size_t>(k)] = c;
    }

    // Replaces a row's whole text and flags it irregular.
    void setForm(int row, sv text)
    {
        len[row] = 0;
        append(row, text);
        r.Irregular[static_cast<size_t>(row)] = 1;
    }

    // Appends to a row of known length, cutting at the row's size.
    void append(int row, sv text)
    {
        char* s = r.Forms[static_cast<size_t>(row)].data();
        // Appended text is cut so the row keeps room for its terminator. len must already be
        // right, which ConjugateSpanish ensures by zeroing it before the first append.
        const int n = std::min(static_cast<int>(text.size()), kConjRowSize - 1 - len[row]);
        std::memcpy(s + len[row], text.data(), static_cast<size_t>(n));
        len[row] += n;
        s[len[row]] = '\0';
    }
};

// ------------------------------------------------------------ irregular procedures

constexpr uint8_t R13s = R1s | R3s;

// Applies the andar pattern to the regular -ar endings. In the preterite, é→uve gives anduve,
// a→uvi gives anduviste, and a→uvie gives anduvieron; in both subjunctives, á→uvié gives
// anduviéramos. estar uses it too, on its stem "est".
void andarPreterite(Work& w, int tense)
{
    if (tense == TensePreterite) {
        w.end(R1s, EE, "uve");
        w.end(R3s, OO, "uvo");
        w.end(R2s | R1p | R2p, "a", "uvi");
        w.end(R3p, "a", "uvie");
    } else if (tense == TenseImperfectSubjunctive || tense == TenseFutureSubjunctive) {
        w.end(R1s | R2s | R3s | R2p | R3p, "a", "uvie");
        w.end(R1p, AA, "uvi" EE);
    }
}

// Preterite of the verbs with a strong stem: 1s í→e, 3s ió→o.
void strongPreterite(Work& w)
{
    // Works on the regular í and ió endings left after a model's strong stem: cup + í becomes cupe
    // and cup + ió becomes cupo.
    w.end(R1s, II, "e");
    w.end(R3s, "i" OO, "o");
}

// Runs one irregular procedure for the current tense. Each case edits rows already built from the
// regular endings and the model's earlier changes, so its from texts are pieces of those endings,
// or of the stem after a back.
void runProc(Work& w, Proc p)
{
    const int t = w.tense;
    switch (p) {
    case PAndar:
        andarPreterite(w, t);
        break;
    case PDar:
        switch (t) {
        case TensePresent:
            w.end(R1s, "o", "oy");
            w.end(R2p, AA, "a");
            break;
        case TensePreterite:
            // di and dio are one syllable and go without accent; desdí, desdió keep it.
            if (w.verb == "dar") {
                w.end(R1s, EE, "i");
                w.end(R3s, OO, "io");
            } else {
                w.end(R1s, EE, II);
                w.end(R3s, OO, "i" OO);
            }
            w.end(R2s | R1p | R2p, "a", "i");
            w.end(R3p, "a", "ie");
            break;
        case TenseImperative:
            w.end(R3s, "e", EE);
            break;
        case TensePresentSubjunctive:
            w.end(R13s, "e", EE);
            w.end(R2p, EE, "e");
            break;
        case TenseImperfectSubjunctive:
        case TenseFutureSubjunctive:
            w.end(R1s | R2s | R3s | R2p | R3p, "a", "ie");
            w.end(R1p, AA, "i" EE);
            break;
        }
        break;
    case PEstar:
        switch (t) {
        case TensePresent:
            w.end(R1s, "o", "oy");
            w.end(R2s | R3s | R3p, "a", AA);
            break;
        case TensePreterite:
        case TenseImperfectSubjunctive:
        case TenseFutureSubjunctive:
            andarPreterite(w, t);
            break;
        case TenseImperative:
            w.end(R2s, "a", AA);
            w.end(R1s | R3s | R3p, "e", EE);
            break;
        case TensePresentSubjunctive:
            w.end(R1s | R2s | R3s | R3p, "e", EE);
            break;
        }
        break;
    case PCaer:
    case PTraer:
        w.end(RP, "i", II);
        // i→y makes the gerunds cayendo and trayendo; the participle gains its accent, caído.
        w.end(RG, "i", "y");
        switch (t) {
        case TensePresent:
            w.end(R1s, "o", "igo");
            break;
        case TensePreterite:
            if (p == PCaer) {
                w.end(R3s | R3p, "i", "y");
                w.end(R2s | R1p | R2p, "i", II);
            } else {
                w.end(R1s, II, "je");
                w.end(R2s | R1p | R2p, "i", "ji");
                w.end(R3s, "i" OO, "jo");
                w.end(R3p, "i", "j");
            }
            break;
        case TenseImperative:
            w.end(R1s | R3s | R1p | R3p, "a", "iga");
            break;
        case TensePresentSubjunctive:
            w.end(R1s | R2s | R3s | R1p | R3p, "a", "iga");
            w.end(R2p, AA, "ig" AA);
            break;
        case TenseImperfectSubjunctive:
        case TenseFutureSubjunctive:
            // The conditional picks the consonant: cayera for caer, trajera for traer.
            w.end(RSix, "i", p == PCaer ? "y" : "j");
            break;
        }
        break;
    case PCaber:
        // Drops the e of the future and conditional endings, so caberé becomes cabré; the quep and
        // cup stems come from the model's stem changes.
        if (t == TenseFuture || t == TenseConditional)
            w.end(RSix, "e", "");
        else if (t == TensePreterite)
            strongPreterite(w);
        break;
    case PHaber:
        // back(2) lets endings replace stem letters. In the present, "habo" becomes "he", and
        // "habes" loses "be" to give "has".
        w.back(2);
        switch (t) {
        case TensePresent:
            w.end(R1s, "abo", "e");
            w.end(R2s | R3s | R3p, "be", "");
            w.end(R1p, "ab", "");
            break;
        case TensePreterite:
            strongPreterite(w);
            break;
        case TenseImperative:
            w.end(R1s | R3s | R1p | R3p, "b", "y");
            w.end(R2s, "ab", "");
            break;
        case TensePresentSubjunctive:
            w.end(RSix, "b", "y");
            break;
        }
        break;
    case PSaber:
        // After back(2), present "sabo" has its "abo" replaced by é, giving sé.
        w.back(2);
        switch (t) {
        case TensePresent:
            w.end(R1s, "abo", EE);
            break;
        case TensePreterite:
            strongPreterite(w);
            break;
        case TenseImperative:
            w.end(R1s | R3s | R1p | R3p, "b", "p");
            break;
        case TensePresentSubjunctive:
            w.end(RSix, "b", "p");
            break;
        }
        break;
    case PHacer:
        // After back(2), the participle "hacido" becomes "hecho"; in the preterite, "hició"
        // becomes "hizo" and "hicí" becomes "hice", and the tú imperative "hace" becomes "haz".
        w.back(2);
        w.end(RP, "acid", "ech");
        if (t == TensePreterite) {
            w.end(R1s, II, "e");
            w.end(R3s, "ci" OO, "zo");
        } else if (t == TenseImperative) {
            w.end(R2s, "ce", "z");
        }
        break;
    case PPoderQuerer:
        if (t == TensePreterite)
            strongPreterite(w);
        break;
    case PValer:
        // The tú imperative of valer is "vale"; "val" is long out of use.
        break;
    case PSalir:
        // The tú imperative "sale" loses its final e: sal.
        if (t == TenseImperative)
            w.end(R2s, "e", "");
        break;
    case PTener:
        // After back(2), the first e of "tenes" becomes ie: tienes. The imperative for tener is
        // "ten"; for a compound such as mantener, "ene" becomes "én", giving mantén.
        w.back(2);
        if (t == TensePresent) {
            w.end(R2s | R3s | R3p, "e", "ie");
        } else if (t == TensePreterite) {
            strongPreterite(w);
        } else if (t == TenseImperative) {
            if (w.verb == "tener")
                w.end(R2s, "ne", "n");
            else
                w.end(R2s, "ene", EE "n");
        }
        break;
    case PPoner:
        if (t == TensePreterite) {
            strongPreterite(w);
        } else if (t == TenseImperative) {
            w.end(R2s, "e", "");
            // Compounds write the accent into the stem: for componer, position size - 4 is the o
            // of "pon", so "compon" becomes compón.
            if (w.verb != "poner")
                w.put(1, static_cast<int>(w.verb.size()) - 4, '\xF3');
        }
        // Runs after the tense cases, so strongPreterite searches only the endings. The participle
        // "ponido" then becomes "puesto".
        w.back(2);
        w.end(RP, "onid", "uest");
        break;
    case PVenir:
        if (t == TensePresent) {
            // After back(2), "venes" becomes vienes.
            w.back(2);
            w.end(R2s | R3s | R3p, "e", "ie");
        } else if (t == TensePreterite) {
            strongPreterite(w);
        } else if (t == TenseImperative) {
            w.end(R2s, "e", "");
            if (w.verb != "venir")
                w.put(1, static_cast<int>(w.verb.size()) - 4, '\xE9');
        }
        break;
    case PSer:
        // back(1) puts the start at the stem "s". So "so" becomes soy, "ses" becomes eres, "se"
        // becomes es, and "semos" becomes somos.
        w.back(1);
        switch (t) {
        case TensePresent:
            w.end(R1s, "o", "oy");
            w.end(R2s, "s", "er");
            w.end(R3s, "se", "es");
            w.end(R1p | R3p, "e", "o");
            w.end(R2p, EE, "o");
            break;
        case TenseImperfect:
            w.end(R1s | R2s | R3s | R2p | R3p, "si", "er");
            w.end(R1p, "si", EE "r");
            break;
        case TensePreterite:
            w.end(R1s, II, "i");
            w.end(R3s, "i" OO, "e");
            w.end(R3p, "i", "");
            break;
        case TenseImperative:
            w.end(R2s, "e", EE);
            w.end(R1s | R3s | R1p | R3p, "s", "se");
            break;
        case TensePresentSubjunctive:
            w.end(RSix, "s", "se");
            break;
        case TenseImperfectSubjunctive:
        case TenseFutureSubjunctive:
            w.end(RSix, "i", "");
            break;
        }
        break;
    case PVer: {
        // Only the one-syllable "ver" drops the written accents; its compounds
        // (prever, entrever...) keep them: prevés, prevé, prevéis, prevén,
        // preví, previó, prevé (tú).
        const bool simple = w.verb == "ver";
        // The participle "vido" becomes visto.
        w.end(RP, "id", "ist");
        if (t == TensePresent) {
            if (simple)
                w.end(R2p, EE, "e");
            else
                w.end(R2s | R3s | R3p, "e", EE);
        } else if (t == TensePreterite) {
            if (simple) {
                w.end(R1s, II, "i");
                w.end(R3s, OO, "o");
            }
        } else if (t == TenseImperative) {
            w.end(R2s, "e", "");
            if (!simple)
                w.stem(R2s, "e", EE);
        }
        break;
    }
    case PIr:
        // ir has an empty stem, so the gerund "iendo" becomes yendo and present "o" becomes voy.
        w.end(RG, "i", "y");
        switch (t) {
        case TensePresent:
            w.end(R1s, "o", "voy");
            w.end(R2s | R3s | R3p, "e", "va");
            w.end(R1p, "i", "va");
            w.end(R2p, II, "vai");
            break;
        case TenseImperfect:
            w.end(R1s | R2s | R3s | R2p | R3p, II, "ib");
            w.end(R1p, II, II "b");
            break;
        case TensePreterite:
            w.end(R1s, II, "fui");
            w.end(R2s | R1p | R2p, "i", "fui");
            w.end(R3s, "i" OO, "fue");
            w.end(R3p, "i", "fu");
            break;
        case TenseImperative:
            w.end(R2s, "e", "ve");
            w.end(R1s | R3s | R1p | R3p, "a", "vaya");
            // Only ir itself gets the whole 1st plural imperative row replaced by "vamos".
            if (w.verb == "ir")
                w.setForm(3, "vamos");
            break;
        case TensePresentSubjunctive:
            w.end(R1s | R2s | R3s | R1p | R3p, "a", "vaya");
            w.end(R2p, AA, "vay" AA);
            break;
        case TenseImperfectSubjunctive:
        case TenseFutureSubjunctive:
            w.end(RSix, "i", "fu");
            break;
        }
        break;
    case PDecir:
    case PBendecir:
        // After back(2), the participle "decido" becomes dicho (decir only), and the gerund
        // "deciendo" becomes diciendo.
        w.back(2);
        if (p == PDecir)
            w.end(RP, "edid", "ich");
        w.end(RG, "e", "i");
        switch (t) {
        case TensePresent:
            w.end(R1s, "ec", "ig");
            w.end(R2s | R3s | R3p, "e", "i");
            break;
        case TensePreterite:
            w.end(R1s, "ec" II, "ije");
            w.end(R3s, "eci" OO, "ijo");
            w.end(R2s | R1p | R2p, "ec", "ij");
            w.end(R3p, "eci", "ij");
            break;
        case TenseImperative:
            // Only decir itself shortens to "di"; its compounds say contradice.
            if (p == PDecir && w.verb == "decir")
                w.end(R2s, "ece", "i");
            else
                w.end(R2s, "e", "i");
            w.end(R1s | R3s | R1p | R3p, "ec", "ig");
            break;
        case TensePresentSubjunctive:
            w.end(RSix, "ec", "ig");
            break;
        case TenseImperfectSubjunctive:
        case TenseFutureSubjunctive:
            w.end(RSix, "eci", "ij");
            break;
        }
        break;
    case PConducir:
        // After back(2), the search reaches the stem's final c: "conducí" becomes conduje and
        // "conducieron" becomes condujeron.
        w.back(2);
        if (t == TensePreterite) {
            w.end(R1s, "c" II, "je");
            w.end(R3s, "ci" OO, "jo");
            w.end(R2s | R1p | R2p, "c", "j");
            w.end(R3p, "ci", "j");
        } else if (t == TenseImperfectSubjunctive || t == TenseFutureSubjunctive) {
            w.end(RSix, "ci", "j");
        }
        break;
    case POir:
        // The participle and gerund changes come before back(1), so they hit the ending's i: oído,
        // oyendo.
        w.end(RP, "i", II);
        w.end(RG, "i", "y");
        // With start at 0, the stem o can be replaced: present "oo" becomes oigo, and "oes"
        // becomes oyes.
        w.back(1);
        switch (t) {
        case TensePresent:
            w.end(R1s, "o", "oig");
            w.end(R1p, "i", II);
            w.end(R2s | R3s | R3p, "o", "oy");
            break;
        case TensePreterite:
            w.end(R2s | R1p | R2p, "i", II);
            w.end(R3s | R3p, "i", "y");
            break;
        case TenseImperative:
            w.end(R2s, "o", "oy");
            w.end(R2p, "i", II);
            w.end(R1s | R3s | R1p | R3p, "o", "oig");
            break;
        case TensePresentSubjunctive:
            w.end(RSix, "o", "oig");
            break;
        case TenseImperfectSubjunctive:
        case TenseFutureSubjunctive:
            w.end(RSix, "i", "y");
            break;
        }
        break;
    case PRomper:
        // After back(2), "rompido" becomes roto; corromper keeps corrompido.
        if (w.verb != "corromper") {
            w.back(2);
            w.end(RP, "mpid", "t");
        }
        break;
    case PFreir:
        // Only the exact verb freír gets the participle frito, replacing the whole row 6.
        if (w.verb == "fre" II "r")
            w.setForm(6, "frito");
        break;
    }
}

// Dispatches one Change, turning its selection into a row mask for the current tense first.
void applyChange(Work& w, const Change& c)
{
    switch (c.op) {
    case Op::None:
        break;
    case Op::Stem:
        w.stem(w.mask(c.arg), c.from, c.to);
        break;
    case Op::End:
        w.end(w.mask(c.arg), c.from, c.to);
        break;
    case Op::Back:
        w.back(c.arg);
        break;
    case Op::Proc:
        runProc(w, static_cast<Proc>(c.arg));
        break;
    }
}

// Formats the word with %.*s, so it need not be null-terminated. snprintf returns the length
// before truncation, hence the clamp to 127 bytes; a negative result shows an empty text. A null
// messages shows nothing.
void say(ConjMessages* messages, const char* format, sv word, const char* caption)
{
    if (!messages)
        return;
    char text[128];
    const int n = std::snprintf(text, sizeof text, format, static_cast<int>(word.size()), word.data());
    messages->show(sv(text, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof text - 1)), caption,
                   ConjIcon::Information);
}

// row = a + b, cut at the row's size.
void joinRow(ConjRow& row, sv a, sv b)
{
    // a is cut first and b gets whatever room is left, so with a long form it is b that gets
    // shortened.
    constexpr size_t cap = kConjRowSize - 1;
    const size_t na = std::min(a.size(), cap);
    const size_t nb = std::min(b.size(), cap - na);
    std::memcpy(row.data(), a.data(), na);
    std::memcpy(row.data() + na, b.data(), nb);
    row[na + nb] = '\0';
}

// Indexed by person row 0-5. Each pronoun keeps its trailing blank, so joinRow needs no separator.
constexpr sv kSubjectPronouns[6] = {"yo ", "t" UU " ", EE "l ", "nosotros ", "vosotros ", "ellos "};
// "os" for vosotros: "vos" is no reflexive pronoun of standard Spanish.
constexpr sv kReflexivePronouns[6] = {"me ", "te ", "se ", "nos ", "os ", "se "};

} // namespace

// Fills rows 0-8 of r for one tense, or returns false when the tense is out of range or the word
// is not an infinitive (the word cases show a message when messages is not null). r.Reflexive is
// reset first, so a rejected word never leaves it set from an earlier call.
bool ConjugateSpanish(std::string_view word, int tense, ConjResult& r, ConjMessages* messages)
{
    r.Reflexive = false;
    // Checked before anything else, because tense indexes kEndings and kMasks.
    if (tense < 0 || tense >= kConjTenses)
        return false;

    // 1. The verb is the word up to its first blank.
    const size_t blank = word.find(' ');
    // Only the first word is checked; its length includes any trailing "se".
    const size_t wordLen = blank == sv::npos ? word.size() : blank;
    // The upper bound also keeps the copy inside verbBuf, which has room for kVerbMax letters and
    // a terminator.
    if (wordLen < 2 || wordLen > static_cast<size_t>(kVerbMax)) {
        say(messages, "The word [ %.*s ] is not a Spanish infinitive.", word, "Input Error");
        return false;
    }
    char verbBuf[kVerbMax + 1];
    std::memcpy(verbBuf, word.data(), wordLen);
    verbBuf[wordLen] = '\0';
    int L = static_cast<int>(wordLen);

    // 3. A trailing "se" makes the verb reflexive.
    if (L >= 2 && verbBuf[L - 2] == 's' && verbBuf[L - 1] == 'e') {
        // For example, "lavarse" becomes "lavar" with Reflexive set. A bare "se" shrinks to
        // nothing and is rejected below.
        L -= 2;
        verbBuf[L] = '\0';
        r.Reflexive = true;
    }

    // 4. It must end in -ar, -er, -ir or -ír.
    const char vowel = L >= 2 ? verbBuf[L - 2] : '\0';
    // Accepts a final r after a, e, i or the byte II, so oír and freír pass; their í later selects
    // the -ir endings.
    if (L < 2 || verbBuf[L - 1] != 'r' || (vowel != 'a' && vowel != 'e' && vowel != 'i' && vowel != '\xED')) {
        say(messages, "The word [ %.*s ] is not an infinitive.", word, "Input Error");
        return false;
    }
    const sv verb(verbBuf, static_cast<size_t>(L));

    // 5. The model.
    char key[kKeyMax];
    // The model comes from the folded key, so case and accents do not change which one is found.
    const int keyLen = foldKey(verb, key);
    const int model = findModel(key, keyLen);
    // Stored for the caller, for example to look up spanishModelChange for the same model.
    r.Model = model;
    const Model& m = kModels[model];

    // 6. Rows 0-7 start as the stem.
    Work w{r, tense, verb, {}, {}};
    // The verb minus its two-letter ending; for "ir" the stem is empty.
    const sv stem = verb.substr(0, static_cast<size_t>(L - 2));
    for (int row = 0; row < 8; ++row) {
        w.len[row] = 0;
        w.append(row, stem);
        // Flags are cleared here and set again by every replace or setForm.
        r.Irregular[static_cast<size_t>(row)] = 0;
    }

    // 7. Stem changes.
    for (const Change& c : m.stem)
        applyChange(w, c);

    // 8. Endings.
    const int group = vowel == 'a' ? 0 : vowel == 'e' ? 1 : 2;
    for (int row = 0; row < 6; ++row) {
        // Records where the ending begins, after stem changes may have changed the stem's length;
        // end changes search from here.
        w.start[row] = w.len[row];
        w.append(row, kEndings[group][tense][row]);
    }
    // key[1] is the folded vowel before the r, so -ar verbs get -ado/-ando, and both -er and -ir
    // verbs get -ido/-iendo.
    const bool ar = keyLen >= 2 && key[1] == 'a';
    const sv suffix[2] = {ar ? sv("ado") : sv("ido"), ar ? sv("ando") : sv("iendo")};
    for (int row = 6; row < 8; ++row) {
        w.start[row] = w.len[row];
        w.append(row, suffix[row - 6]);
    }

    // 9. Ending changes and the irregular procedure.
    for (const Change& c : m.end)
        applyChange(w, c);

    // 10. A verb without a model of its own is conjugated regularly.
    if (model == 0 && messages)
        messages->show("This conjugation may be inaccurate.\n\rFormat for this verb not found", "Warning",
                       ConjIcon::Information);

    // 11. Row 8 is the infinitive.
    w.len[8] = 0;
    // Row 8 is the bare infinitive, without "se".
    w.append(8, verb);

    // 12. Words after the verb follow every form (tener que -> tengo que).
    if (blank != sv::npos) {
        // rest keeps its leading blank, so "tener que" gives "tengo que". It is appended to every
        // row, the infinitive included.
        const sv rest = word.substr(blank);
        for (int row = 0; row < kConjRows; ++row)
            w.append(row, rest);
    }
    return true;
}

// Builds r.Phrases from forms that ConjugateSpanish filled for the same tense: rows 6 and 7 are
// copied, and rows 0-5 get a pronoun. Reflexive verbs take me, te, se and so on, except in the
// imperative. There subject pronouns are used, and row 0, the negative tú form, reads "no tú "
// plus the form.
void SpanishPronouns(ConjResult& r, int tense)
{
    r.Phrases[6] = r.Forms[6];
    r.Phrases[7] = r.Forms[7];
    const sv* pronouns = r.Reflexive && tense != TenseImperative ? kReflexivePronouns : kSubjectPronouns;
    for (size_t p = 0; p < 6; ++p)
        joinRow(r.Phrases[p], tense == TenseImperative && p == 0 ? sv("no t" UU " ") : pronouns[p],
                ConjResult::text(r.Forms[p]));
    if (tense == TenseImperative) {
        // Copied first because joinRow writes Forms[0] while reading the old text. This runs after
        // the phrases are built, so Phrases[0] carries "no" only once.
        const ConjRow old = r.Forms[0];
        joinRow(r.Forms[0], "no ", ConjResult::text(old));
    }
}

#undef AA
#undef EE
#undef II
#undef OO
#undef UU
#undef UD
#undef NY

} // namespace ql
