// The Spanish engine behind Conjugate: regular endings, the verb models found
// from the infinitive's ending, the irregular procedures, refusals, messages
// and the pronoun step.
#include "conjugation/Conjugate.h"
#include "conjugation/Engines.h"
#include "platform/Cp1252.h"

#include "support/ConjRecorder.h"
#include "support/TestMain.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <cstring>
#include <string>

using namespace ql;

namespace {

// Language argument handed to every Conjugate call in this file; every test here depends on it
// selecting the Spanish engine, so changing it changes what all of them exercise.
constexpr int kSpanish = 4;

// Turns UTF-8 test text into the CP1252 bytes that Conjugate takes, so accented verbs such as
// "oír" reach the engine as single bytes. The conversion is checked only by Q_ASSERT, which acts
// in debug builds.
std::string cp(const QString& utf8)
{
    std::string out;
    const bool ok = utf8ToCp1252(utf8.toStdString(), out);
    Q_ASSERT(ok);
    return out;
}

// Reverse of cp: reads the CP1252 bytes of a result row back into a QString, so rows compare
// directly against the UTF-8 literals of the data tables.
QString utf(std::string_view bytes) { return QString::fromStdString(cp1252ToUtf8(bytes)); }

// Six forms written "a,b,c,d,e,f".
QStringList six(const char* list) { return QString::fromUtf8(list).split(QLatin1Char(',')); }

// Collects the person rows 0 to 5 in the order yo, tú, él, nosotros, vosotros, ellos, which is the
// order of the comma lists built by six.
QStringList formsOf(const ConjResult& r)
{
    QStringList l;
    for (int p = 0; p < 6; ++p)
        l << utf(r.form(p));
    return l;
}

// Same walk as formsOf over the phrase rows, which carry a pronoun, or "no" and a pronoun, in
// front of each form.
QStringList phrasesOf(const ConjResult& r)
{
    QStringList l;
    for (int p = 0; p < 6; ++p)
        l << utf(r.phrase(p));
    return l;
}

// The flagged rows as a string of row digits, e.g. "0125".
QString flagsOf(const ConjResult& r)
{
    QString s;
    // Walks every row, not just the six persons, so a flagged participle shows as "6" and a
    // flagged gerund as "7". A result with no flags gives an empty string, which the hablar rows
    // expect.
    for (int row = 0; row < kConjRows; ++row)
        if (r.Irregular[static_cast<size_t>(row)])
            s += QString::number(row);
    return s;
}

// Checks that every form and phrase row ends inside its kConjRowSize bytes. strnlen stops at
// kConjRowSize when it finds no terminator, so a length equal to the size means the row filled its
// whole buffer. It is used after refusals and after the longest inputs, where a row is most likely
// to reach its end.
bool rowsBounded(const ConjResult& r)
{
    for (int row = 0; row < kConjRows; ++row) {
        if (strnlen(r.Forms[static_cast<size_t>(row)].data(), kConjRowSize) >= size_t(kConjRowSize))
            return false;
        if (strnlen(r.Phrases[static_cast<size_t>(row)].data(), kConjRowSize) >= size_t(kConjRowSize))
            return false;
    }
    return true;
}

using Recorder = ql::test::ConjRecorder;

// Exact text of the model-0 warning, compared byte for byte including its line-break characters;
// its caption "Warning" is checked separately.
const char* const kWarning = "This conjugation may be inaccurate.\n\rFormat for this verb not found";

// One verb for each of the 88 models, by model number.
const char* const kModelVerbs[88] = {
    "trekar",    "hablar",    "comer",     "vivir",      "romper",    "adquirir",   "agorar",    "averiguar",
    "ahincar",   "aislar",    "andar",     "abrir",      "argüir",    "asir",       "escribir",  "avergonzar",
    "pudrir",    "bullir",    "caber",     "cabrahigar", "caer",      "cruzar",     "cocer",     "coger",
    "colgar",    "contar",    "leer",      "dar",        "decir",     "delinquir",  "distinguir", "dormir",
    "elegir",    "embaír",    "empezar",   "enraizar",   "erguir",    "errar",      "estar",     "almorzar",
    "haber",     "hacer",     "construir", "ir",         "jugar",     "morir",      "vencer",    "mover",
    "conocer",   "oír",       "oler",      "llegar",     "pedir",     "pensar",     "volver",    "poder",
    "podrir",    "poner",     "predecir",  "conducir",   "querer",    "entender",   "negar",     "reír",
    "teñir",     "desosar",   "saber",     "buscar",     "salir",     "zurcir",     "seguir",    "sentir",
    "ser",       "dirigir",   "tener",     "traer",      "volcar",    "venir",      "ver",       "reunir",
    "actuar",    "bendecir",  "discernir", "lucir",      "imprimir",  "tañer",      "valer",     "enviar",
};

} // namespace

// QtTest fixture. For each slot named x_data, QtTest runs slot x once per table row and x reads
// the columns by name with QFETCH. Slots without a _data partner run once.
class TestSpanish : public QObject {
    Q_OBJECT
private slots:
    void forms_data();
    void forms();
    void participles_data();
    void participles();
    void phrases_data();
    void phrases();
    void irregularFlags_data();
    void irregularFlags();
    void models_data();
    void models();
    void reflexive();
    void trailingWords();
    void refusals_data();
    void refusals();
    void refusalsWithoutMessages();
    void modelZero_data();
    void modelZero();
    void noWarningForKnownVerbs();
    void everyModel_data();
    void everyModel();
    void everyModelAtFullLength_data();
    void everyModelAtFullLength();
};

// Forms rows 0-5 (in the imperative row 0 is the negative tú form with "no").
void TestSpanish::forms_data()
{
    // Columns read by forms(): the infinitive in UTF-8, a tense constant, and the six expected
    // person forms.
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QStringList>("expected");

    // Adds one named row. Forms are written as a single comma list so each case fits on one line,
    // which means no form may itself contain a comma.
    const auto row = [](const char* name, const char* verb, int tense, const char* forms) {
        QTest::newRow(name) << QString::fromUtf8(verb) << tense << six(forms);
    };

    // Regular verbs of the three groups.
    row("hablar pres", "hablar", TensePresent, "hablo,hablas,habla,hablamos,habláis,hablan");
    row("hablar impf", "hablar", TenseImperfect, "hablaba,hablabas,hablaba,hablábamos,hablabais,hablaban");
    row("hablar fut", "hablar", TenseFuture, "hablaré,hablarás,hablará,hablaremos,hablaréis,hablarán");
    row("hablar pret", "hablar", TensePreterite, "hablé,hablaste,habló,hablamos,hablasteis,hablaron");
    row("hablar cond", "hablar", TenseConditional, "hablaría,hablarías,hablaría,hablaríamos,hablaríais,hablarían");
    // Besides the "no" of row 0, the vosotros row 4 is the infinitive with its final r replaced by
    // d, so hablar gives hablad, while the other rows take present-subjunctive forms.
    row("hablar impv", "hablar", TenseImperative, "no hables,habla,hable,hablemos,hablad,hablen");
    row("hablar pres subj", "hablar", TensePresentSubjunctive, "hable,hables,hable,hablemos,habléis,hablen");
    row("hablar impf subj", "hablar", TenseImperfectSubjunctive, "hablara,hablaras,hablara,habláramos,hablarais,hablaran");
    // The future subjunctive follows the stem of the third-person plural preterite (hablaron gives
    // hablare), and the nosotros form carries the written accent: habláremos.
    row("hablar fut subj", "hablar", TenseFutureSubjunctive, "hablare,hablares,hablare,habláremos,hablareis,hablaren");
    row("comer pres", "comer", TensePresent, "como,comes,come,comemos,coméis,comen");
    row("comer pret", "comer", TensePreterite, "comí,comiste,comió,comimos,comisteis,comieron");
    row("comer impv", "comer", TenseImperative, "no comas,come,coma,comamos,comed,coman");
    row("comer impf subj", "comer", TenseImperfectSubjunctive, "comiera,comieras,comiera,comiéramos,comierais,comieran");
    row("vivir pres", "vivir", TensePresent, "vivo,vives,vive,vivimos,vivís,viven");
    row("vivir fut", "vivir", TenseFuture, "viviré,vivirás,vivirá,viviremos,viviréis,vivirán");
    row("vivir impv", "vivir", TenseImperative, "no vivas,vive,viva,vivamos,vivid,vivan");

    // Stem-changing models.
    row("pensar pres", "pensar", TensePresent, "pienso,piensas,piensa,pensamos,pensáis,piensan");
    row("pensar impv", "pensar", TenseImperative, "no pienses,piensa,piense,pensemos,pensad,piensen");
    row("contar pres subj", "contar", TensePresentSubjunctive, "cuente,cuentes,cuente,contemos,contéis,cuenten");
    // dormir changes o to u only in the third persons of the preterite (durmió, durmieron), while
    // the present subjunctive takes ue when stressed and u in durmamos and durmáis.
    row("dormir pret", "dormir", TensePreterite, "dormí,dormiste,durmió,dormimos,dormisteis,durmieron");
    row("dormir pres subj", "dormir", TensePresentSubjunctive, "duerma,duermas,duerma,durmamos,durmáis,duerman");
    row("pedir pres", "pedir", TensePresent, "pido,pides,pide,pedimos,pedís,piden");
    // The e -> i change of pedir-type verbs reaches both past subjunctives.
    row("embestir pres", "embestir", TensePresent, "embisto,embistes,embiste,embestimos,embestís,embisten");
    row("embestir pret", "embestir", TensePreterite, "embestí,embestiste,embistió,embestimos,embestisteis,embistieron");
    row("embestir impf subj", "embestir", TenseImperfectSubjunctive,
        "embistiera,embistieras,embistiera,embistiéramos,embistierais,embistieran");
    row("embestir fut subj", "embestir", TenseFutureSubjunctive,
        "embistiere,embistieres,embistiere,embistiéremos,embistiereis,embistieren");
    // The vosotros imperative embestid keeps the e of the infinitive, while every
    // subjunctive-based row takes i.
    row("embestir impv", "embestir", TenseImperative, "no embistas,embiste,embista,embistamos,embestid,embistan");
    row("pedir impf subj", "pedir", TenseImperfectSubjunctive, "pidiera,pidieras,pidiera,pidiéramos,pidierais,pidieran");
    row("pedir fut subj", "pedir", TenseFutureSubjunctive, "pidiere,pidieres,pidiere,pidiéremos,pidiereis,pidieren");
    row("vestir impf subj", "vestir", TenseImperfectSubjunctive, "vistiera,vistieras,vistiera,vistiéramos,vistierais,vistieran");
    row("revestir fut subj", "revestir", TenseFutureSubjunctive,
        "revistiere,revistieres,revistiere,revistiéremos,revistiereis,revistieren");
    row("servir impf subj", "servir", TenseImperfectSubjunctive, "sirviera,sirvieras,sirviera,sirviéramos,sirvierais,sirvieran");
    row("repetir fut subj", "repetir", TenseFutureSubjunctive, "repitiere,repitieres,repitiere,repitiéremos,repitiereis,repitieren");
    row("concebir impf subj", "concebir", TenseImperfectSubjunctive,
        "concibiera,concibieras,concibiera,concibiéramos,concibierais,concibieran");
    // The nosotros row sintamos shows the unstressed e-to-i change, while the stressed rows take
    // ie. The imperative therefore mixes two different stem changes.
    row("sentir impv", "sentir", TenseImperative, "no sientas,siente,sienta,sintamos,sentid,sientan");
    row("buscar pret", "buscar", TensePreterite, "busqué,buscaste,buscó,buscamos,buscasteis,buscaron");
    row("empezar pres subj", "empezar", TensePresentSubjunctive, "empiece,empieces,empiece,empecemos,empecéis,empiecen");
    row("jugar pres", "jugar", TensePresent, "juego,juegas,juega,jugamos,jugáis,juegan");
    row("conocer pres", "conocer", TensePresent, "conozco,conoces,conoce,conocemos,conocéis,conocen");
    row("seguir pres", "seguir", TensePresent, "sigo,sigues,sigue,seguimos,seguís,siguen");
    row("construir pres", "construir", TensePresent, "construyo,construyes,construye,construimos,construís,construyen");
    row("construir pret", "construir", TensePreterite, "construí,construiste,construyó,construimos,construisteis,construyeron");
    row("leer pret", "leer", TensePreterite, "leí,leíste,leyó,leímos,leísteis,leyeron");
    // A stressed í keeps its written accent (río, ríen), nosotros keeps reímos, and vosotros reís
    // has no accent. The subjunctive riamos and riáis lose it.
    row("reír pres", "reír", TensePresent, "río,ríes,ríe,reímos,reís,ríen");
    row("reír pres subj", "reír", TensePresentSubjunctive, "ría,rías,ría,riamos,riáis,rían");
    row("enviar pres", "enviar", TensePresent, "envío,envías,envía,enviamos,enviáis,envían");
    row("actuar pres", "actuar", TensePresent, "actúo,actúas,actúa,actuamos,actuáis,actúan");
    // In these -aullar, -aunar and -aular verbs the u of the stem takes a written accent only in
    // the stressed persons: aúllo, but aullamos and aulláis.
    row("aullar pres", "aullar", TensePresent, "aúllo,aúllas,aúlla,aullamos,aulláis,aúllan");
    row("aunar pres", "aunar", TensePresent, "aúno,aúnas,aúna,aunamos,aunáis,aúnan");
    row("embaular pres", "embaular", TensePresent, "embaúlo,embaúlas,embaúla,embaulamos,embauláis,embaúlan");
    row("aislar pres", "aislar", TensePresent, "aíslo,aíslas,aísla,aislamos,aisláis,aíslan");
    row("reunir pres", "reunir", TensePresent, "reúno,reúnes,reúne,reunimos,reunís,reúnen");
    row("hendir pret", "hendir", TensePreterite, "hendí,hendiste,hendió,hendimos,hendisteis,hendieron");
    row("cernir pres subj", "cernir", TensePresentSubjunctive, "cierna,ciernas,cierna,cernamos,cernáis,ciernan");
    // After ñ the i of the preterite ending disappears, so the third persons are tiñó and tiñeron
    // rather than forms with "ió" or "ieron". The stem also changes e to i in those two persons
    // only.
    row("teñir pret", "teñir", TensePreterite, "teñí,teñiste,tiñó,teñimos,teñisteis,tiñeron");
    row("argüir pres", "argüir", TensePresent, "arguyo,arguyes,arguye,argüimos,argüís,arguyen");
    row("averiguar pres subj", "averiguar", TensePresentSubjunctive, "averigüe,averigües,averigüe,averigüemos,averigüéis,averigüen");
    row("errar pres", "errar", TensePresent, "yerro,yerras,yerra,erramos,erráis,yerran");
    row("oler pres", "oler", TensePresent, "huelo,hueles,huele,olemos,oléis,huelen");
    row("elegir pres", "elegir", TensePresent, "elijo,eliges,elige,elegimos,elegís,eligen");
    row("coger pres subj", "coger", TensePresentSubjunctive, "coja,cojas,coja,cojamos,cojáis,cojan");
    row("asir pres", "asir", TensePresent, "asgo,ases,ase,asimos,asís,asen");
    // bullir drops the same i after ll (bulló, bulleron) without any stem change, which is why its
    // row differs from teñir's.
    row("bullir pret", "bullir", TensePreterite, "bullí,bulliste,bulló,bullimos,bullisteis,bulleron");
    // podrir conjugates on the stem pudr- in the present, the same forms pudrir gives.
    row("podrir pres", "podrir", TensePresent, "pudro,pudres,pudre,pudrimos,pudrís,pudren");
    row("volver pres", "volver", TensePresent, "vuelvo,vuelves,vuelve,volvemos,volvéis,vuelven");

    // The irregular procedures, in the tenses each one touches.
    row("andar pret", "andar", TensePreterite, "anduve,anduviste,anduvo,anduvimos,anduvisteis,anduvieron");
    row("andar impf subj", "andar", TenseImperfectSubjunctive, "anduviera,anduvieras,anduviera,anduviéramos,anduvierais,anduvieran");
    row("andar fut subj", "andar", TenseFutureSubjunctive, "anduviere,anduvieres,anduviere,anduviéremos,anduviereis,anduvieren");

    // dais has no written accent, unlike the two-syllable vosotros forms of the regular verbs.
    row("dar pres", "dar", TensePresent, "doy,das,da,damos,dais,dan");
    row("dar pret", "dar", TensePreterite, "di,diste,dio,dimos,disteis,dieron");
    row("dar impv", "dar", TenseImperative, "no des,da,dé,demos,dad,den");
    row("dar pres subj", "dar", TensePresentSubjunctive, "dé,des,dé,demos,deis,den");
    row("dar impf subj", "dar", TenseImperfectSubjunctive, "diera,dieras,diera,diéramos,dierais,dieran");
    row("dar fut subj", "dar", TenseFutureSubjunctive, "diere,dieres,diere,diéremos,diereis,dieren");
    // The dar procedure reaches a prefixed verb. desdí and desdió take written accents that the
    // one-syllable di and dio do not.
    row("desdar pres", "desdar", TensePresent, "desdoy,desdas,desda,desdamos,desdais,desdan");
    row("desdar pret", "desdar", TensePreterite, "desdí,desdiste,desdió,desdimos,desdisteis,desdieron");

    row("estar pres", "estar", TensePresent, "estoy,estás,está,estamos,estáis,están");
    row("estar pret", "estar", TensePreterite, "estuve,estuviste,estuvo,estuvimos,estuvisteis,estuvieron");
    row("estar impv", "estar", TenseImperative, "no estés,está,esté,estemos,estad,estén");
    row("estar pres subj", "estar", TensePresentSubjunctive, "esté,estés,esté,estemos,estéis,estén");
    row("estar impf subj", "estar", TenseImperfectSubjunctive, "estuviera,estuvieras,estuviera,estuviéramos,estuvierais,estuvieran");
    row("estar fut subj", "estar", TenseFutureSubjunctive, "estuviere,estuvieres,estuviere,estuviéremos,estuviereis,estuvieren");

    row("caer pres", "caer", TensePresent, "caigo,caes,cae,caemos,caéis,caen");
    row("caer pret", "caer", TensePreterite, "caí,caíste,cayó,caímos,caísteis,cayeron");
    row("caer impv", "caer", TenseImperative, "no caigas,cae,caiga,caigamos,caed,caigan");
    row("caer pres subj", "caer", TensePresentSubjunctive, "caiga,caigas,caiga,caigamos,caigáis,caigan");
    row("caer impf subj", "caer", TenseImperfectSubjunctive, "cayera,cayeras,cayera,cayéramos,cayerais,cayeran");
    row("caer fut subj", "caer", TenseFutureSubjunctive, "cayere,cayeres,cayere,cayéremos,cayereis,cayeren");

    row("traer pres", "traer", TensePresent, "traigo,traes,trae,traemos,traéis,traen");
    row("traer pret", "traer", TensePreterite, "traje,trajiste,trajo,trajimos,trajisteis,trajeron");
    row("traer impv", "traer", TenseImperative, "no traigas,trae,traiga,traigamos,traed,traigan");
    row("traer pres subj", "traer", TensePresentSubjunctive, "traiga,traigas,traiga,traigamos,traigáis,traigan");
    row("traer impf subj", "traer", TenseImperfectSubjunctive, "trajera,trajeras,trajera,trajéramos,trajerais,trajeran");
    // The traer procedure reaches the prefixed atraer, keeping the j preterite and the ending
    // -eron.
    row("atraer pret", "atraer", TensePreterite, "atraje,atrajiste,atrajo,atrajimos,atrajisteis,atrajeron");

    row("caber pres", "caber", TensePresent, "quepo,cabes,cabe,cabemos,cabéis,caben");
    row("caber fut", "caber", TenseFuture, "cabré,cabrás,cabrá,cabremos,cabréis,cabrán");
    row("caber cond", "caber", TenseConditional, "cabría,cabrías,cabría,cabríamos,cabríais,cabrían");
    row("caber pret", "caber", TensePreterite, "cupe,cupiste,cupo,cupimos,cupisteis,cupieron");
    row("caber pres subj", "caber", TensePresentSubjunctive, "quepa,quepas,quepa,quepamos,quepáis,quepan");

    row("haber pres", "haber", TensePresent, "he,has,ha,hemos,habéis,han");
    row("haber fut", "haber", TenseFuture, "habré,habrás,habrá,habremos,habréis,habrán");
    row("haber pret", "haber", TensePreterite, "hube,hubiste,hubo,hubimos,hubisteis,hubieron");
    // haber's tú imperative row is "he", and its vosotros row habed follows the regular -d rule.
    row("haber impv", "haber", TenseImperative, "no hayas,he,haya,hayamos,habed,hayan");
    row("haber pres subj", "haber", TensePresentSubjunctive, "haya,hayas,haya,hayamos,hayáis,hayan");
    row("haber impf subj", "haber", TenseImperfectSubjunctive, "hubiera,hubieras,hubiera,hubiéramos,hubierais,hubieran");

    row("saber pres", "saber", TensePresent, "sé,sabes,sabe,sabemos,sabéis,saben");
    row("saber fut", "saber", TenseFuture, "sabré,sabrás,sabrá,sabremos,sabréis,sabrán");
    row("saber pret", "saber", TensePreterite, "supe,supiste,supo,supimos,supisteis,supieron");
    row("saber impv", "saber", TenseImperative, "no sepas,sabe,sepa,sepamos,sabed,sepan");
    row("saber pres subj", "saber", TensePresentSubjunctive, "sepa,sepas,sepa,sepamos,sepáis,sepan");

    row("hacer pres", "hacer", TensePresent, "hago,haces,hace,hacemos,hacéis,hacen");
    row("hacer fut", "hacer", TenseFuture, "haré,harás,hará,haremos,haréis,harán");
    row("hacer cond", "hacer", TenseConditional, "haría,harías,haría,haríamos,haríais,harían");
    row("hacer pret", "hacer", TensePreterite, "hice,hiciste,hizo,hicimos,hicisteis,hicieron");
    row("hacer impv", "hacer", TenseImperative, "no hagas,haz,haga,hagamos,haced,hagan");
    row("hacer impf subj", "hacer", TenseImperfectSubjunctive, "hiciera,hicieras,hiciera,hiciéramos,hicierais,hicieran");
    // satisfacer follows hacer's preterite with the prefix satisfa-: satisfice, satisfizo.
    row("satisfacer pret", "satisfacer", TensePreterite, "satisfice,satisficiste,satisfizo,satisficimos,satisficisteis,satisficieron");

    row("poder pres", "poder", TensePresent, "puedo,puedes,puede,podemos,podéis,pueden");
    row("poder fut", "poder", TenseFuture, "podré,podrás,podrá,podremos,podréis,podrán");
    row("poder pret", "poder", TensePreterite, "pude,pudiste,pudo,pudimos,pudisteis,pudieron");
    row("querer pres", "querer", TensePresent, "quiero,quieres,quiere,queremos,queréis,quieren");
    row("querer fut", "querer", TenseFuture, "querré,querrás,querrá,querremos,querréis,querrán");
    row("querer pret", "querer", TensePreterite, "quise,quisiste,quiso,quisimos,quisisteis,quisieron");

    row("valer pres", "valer", TensePresent, "valgo,vales,vale,valemos,valéis,valen");
    row("valer fut", "valer", TenseFuture, "valdré,valdrás,valdrá,valdremos,valdréis,valdrán");
    row("valer impv", "valer", TenseImperative, "no valgas,vale,valga,valgamos,valed,valgan");
    row("salir pres", "salir", TensePresent, "salgo,sales,sale,salimos,salís,salen");
    row("salir fut", "salir", TenseFuture, "saldré,saldrás,saldrá,saldremos,saldréis,saldrán");
    // The tú imperative of salir is the short sal, while its other imperative rows come from the g
    // stem.
    row("salir impv", "salir", TenseImperative, "no salgas,sal,salga,salgamos,salid,salgan");

    row("tener pres", "tener", TensePresent, "tengo,tienes,tiene,tenemos,tenéis,tienen");
    row("tener fut", "tener", TenseFuture, "tendré,tendrás,tendrá,tendremos,tendréis,tendrán");
    row("tener pret", "tener", TensePreterite, "tuve,tuviste,tuvo,tuvimos,tuvisteis,tuvieron");
    row("tener impv", "tener", TenseImperative, "no tengas,ten,tenga,tengamos,tened,tengan");
    row("mantener pres", "mantener", TensePresent, "mantengo,mantienes,mantiene,mantenemos,mantenéis,mantienen");
    // Prefixed tener verbs put a written accent on the short tú imperative (mantén), where the
    // bare ten has none.
    row("mantener impv", "mantener", TenseImperative, "no mantengas,mantén,mantenga,mantengamos,mantened,mantengan");

    row("poner pres", "poner", TensePresent, "pongo,pones,pone,ponemos,ponéis,ponen");
    row("poner fut", "poner", TenseFuture, "pondré,pondrás,pondrá,pondremos,pondréis,pondrán");
    row("poner pret", "poner", TensePreterite, "puse,pusiste,puso,pusimos,pusisteis,pusieron");
    row("poner impv", "poner", TenseImperative, "no pongas,pon,ponga,pongamos,poned,pongan");
    // The same accent rule holds for poner compounds: compón and supón against pon.
    row("componer impv", "componer", TenseImperative, "no compongas,compón,componga,compongamos,componed,compongan");
    row("suponer impv", "suponer", TenseImperative, "no supongas,supón,suponga,supongamos,suponed,supongan");

    row("venir pres", "venir", TensePresent, "vengo,vienes,viene,venimos,venís,vienen");
    row("venir fut", "venir", TenseFuture, "vendré,vendrás,vendrá,vendremos,vendréis,vendrán");
    row("venir pret", "venir", TensePreterite, "vine,viniste,vino,vinimos,vinisteis,vinieron");
    row("venir impv", "venir", TenseImperative, "no vengas,ven,venga,vengamos,venid,vengan");
    // The venir compound convenir gives convén, matching the rule for tener and poner.
    row("convenir impv", "convenir", TenseImperative, "no convengas,convén,convenga,convengamos,convenid,convengan");

    row("ser pres", "ser", TensePresent, "soy,eres,es,somos,sois,son");
    row("ser impf", "ser", TenseImperfect, "era,eras,era,éramos,erais,eran");
    row("ser pret", "ser", TensePreterite, "fui,fuiste,fue,fuimos,fuisteis,fueron");
    row("ser fut", "ser", TenseFuture, "seré,serás,será,seremos,seréis,serán");
    // ser's tú imperative is sé, with an accent.
    row("ser impv", "ser", TenseImperative, "no seas,sé,sea,seamos,sed,sean");
    row("ser pres subj", "ser", TensePresentSubjunctive, "sea,seas,sea,seamos,seáis,sean");
    row("ser impf subj", "ser", TenseImperfectSubjunctive, "fuera,fueras,fuera,fuéramos,fuerais,fueran");
    row("ser fut subj", "ser", TenseFutureSubjunctive, "fuere,fueres,fuere,fuéremos,fuereis,fueren");

    row("ver pres", "ver", TensePresent, "veo,ves,ve,vemos,veis,ven");
    row("ver impf", "ver", TenseImperfect, "veía,veías,veía,veíamos,veíais,veían");
    row("ver pret", "ver", TensePreterite, "vi,viste,vio,vimos,visteis,vieron");
    row("ver impv", "ver", TenseImperative, "no veas,ve,vea,veamos,ved,vean");
    row("ver pres subj", "ver", TensePresentSubjunctive, "vea,veas,vea,veamos,veáis,vean");
    // prever accents prevés, prevé and prevén where ver has ves, ve and ven. The accents appear
    // because the prefixed forms have more than one syllable.
    row("prever pres", "prever", TensePresent, "preveo,prevés,prevé,prevemos,prevéis,prevén");
    row("prever pret", "prever", TensePreterite, "preví,previste,previó,previmos,previsteis,previeron");
    row("prever impv", "prever", TenseImperative, "no preveas,prevé,prevea,preveamos,preved,prevean");
    // rever, a prefixed ver like prever, gets written accents on reví and revió, unlike ver's vi
    // and vio.
    row("rever pret", "rever", TensePreterite, "reví,reviste,revió,revimos,revisteis,revieron");
    row("entrever pres", "entrever", TensePresent, "entreveo,entrevés,entrevé,entrevemos,entrevéis,entrevén");

    row("ir pres", "ir", TensePresent, "voy,vas,va,vamos,vais,van");
    row("ir impf", "ir", TenseImperfect, "iba,ibas,iba,íbamos,ibais,iban");
    row("ir fut", "ir", TenseFuture, "iré,irás,irá,iremos,iréis,irán");
    row("ir pret", "ir", TensePreterite, "fui,fuiste,fue,fuimos,fuisteis,fueron");
    // ir's nosotros imperative is vamos, not the subjunctive vayamos. Its preterite rows equal
    // ser's.
    row("ir impv", "ir", TenseImperative, "no vayas,ve,vaya,vamos,id,vayan");
    row("ir pres subj", "ir", TensePresentSubjunctive, "vaya,vayas,vaya,vayamos,vayáis,vayan");
    row("ir impf subj", "ir", TenseImperfectSubjunctive, "fuera,fueras,fuera,fuéramos,fuerais,fueran");
    row("ir fut subj", "ir", TenseFutureSubjunctive, "fuere,fueres,fuere,fuéremos,fuereis,fueren");

    row("decir pres", "decir", TensePresent, "digo,dices,dice,decimos,decís,dicen");
    row("decir fut", "decir", TenseFuture, "diré,dirás,dirá,diremos,diréis,dirán");
    row("decir cond", "decir", TenseConditional, "diría,dirías,diría,diríamos,diríais,dirían");
    row("decir pret", "decir", TensePreterite, "dije,dijiste,dijo,dijimos,dijisteis,dijeron");
    row("decir impv", "decir", TenseImperative, "no digas,di,diga,digamos,decid,digan");
    row("decir pres subj", "decir", TensePresentSubjunctive, "diga,digas,diga,digamos,digáis,digan");
    row("decir impf subj", "decir", TenseImperfectSubjunctive, "dijera,dijeras,dijera,dijéramos,dijerais,dijeran");
    // contradecir's tú imperative is contradice, not a form built from decir's short "di".
    row("contradecir impv", "contradecir", TenseImperative, "no contradigas,contradice,contradiga,contradigamos,contradecid,contradigan");
    row("predecir pret", "predecir", TensePreterite, "predije,predijiste,predijo,predijimos,predijisteis,predijeron");

    row("bendecir pres", "bendecir", TensePresent, "bendigo,bendices,bendice,bendecimos,bendecís,bendicen");
    // bendecir keeps the full infinitive in the future (bendeciré) where decir shortens to diré,
    // while its preterite still takes the j stem.
    row("bendecir fut", "bendecir", TenseFuture, "bendeciré,bendecirás,bendecirá,bendeciremos,bendeciréis,bendecirán");
    row("bendecir pret", "bendecir", TensePreterite, "bendije,bendijiste,bendijo,bendijimos,bendijisteis,bendijeron");
    row("bendecir impv", "bendecir", TenseImperative, "no bendigas,bendice,bendiga,bendigamos,bendecid,bendigan");
    row("maldecir pres subj", "maldecir", TensePresentSubjunctive, "maldiga,maldigas,maldiga,maldigamos,maldigáis,maldigan");

    row("conducir pres", "conducir", TensePresent, "conduzco,conduces,conduce,conducimos,conducís,conducen");
    row("conducir pret", "conducir", TensePreterite, "conduje,condujiste,condujo,condujimos,condujisteis,condujeron");
    row("conducir impf subj", "conducir", TenseImperfectSubjunctive, "condujera,condujeras,condujera,condujéramos,condujerais,condujeran");
    // The conducir procedure reaches another -ducir verb here: tradujere keeps the j stem in the
    // future subjunctive.
    row("traducir fut subj", "traducir", TenseFutureSubjunctive, "tradujere,tradujeres,tradujere,tradujéremos,tradujereis,tradujeren");

    row("oír pres", "oír", TensePresent, "oigo,oyes,oye,oímos,oís,oyen");
    row("oír pret", "oír", TensePreterite, "oí,oíste,oyó,oímos,oísteis,oyeron");
    row("oír impv", "oír", TenseImperative, "no oigas,oye,oiga,oigamos,oíd,oigan");
    row("oír pres subj", "oír", TensePresentSubjunctive, "oiga,oigas,oiga,oigamos,oigáis,oigan");
    row("oír impf subj", "oír", TenseImperfectSubjunctive, "oyera,oyeras,oyera,oyéramos,oyerais,oyeran");
    // The oír procedure applies to the prefixed desoír, including the y forms and the accent on
    // desoímos.
    row("desoír pres", "desoír", TensePresent, "desoigo,desoyes,desoye,desoímos,desoís,desoyen");
}

// Conjugates the verb in the given tense and compares the six person rows. Row 8 must return the
// infinitive exactly as passed, which holds because none of these verbs is reflexive or has
// trailing words.
void TestSpanish::forms()
{
    QFETCH(QString, verb);
    QFETCH(int, tense);
    QFETCH(QStringList, expected);
    ConjResult r;
    // QVERIFY ends this data row as soon as the engine refuses the verb, before any row of r is
    // read.
    QVERIFY(Conjugate(kSpanish, cp(verb), tense, r));
    QCOMPARE(formsOf(r), expected);
    QCOMPARE(utf(r.form(8)), verb);
}

// Past participle (row 6) and gerund (row 7), the same in every tense.
void TestSpanish::participles_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("participle");
    QTest::addColumn<QString>("gerund");
    // Each data row is named after the verb itself, so a verb can appear only once in this table.
    const auto row = [](const char* verb, const char* participle, const char* gerund) {
        QTest::newRow(verb) << QString::fromUtf8(verb) << QString::fromUtf8(participle) << QString::fromUtf8(gerund);
    };
    row("hablar", "hablado", "hablando");
    row("comer", "comido", "comiendo");
    row("vivir", "vivido", "viviendo");
    // An irregular participle does not carry over to every verb ending the same way: romper gives
    // roto, but corromper gives the regular corrompido.
    row("romper", "roto", "rompiendo");
    row("corromper", "corrompido", "corrompiendo");
    row("freír", "frito", "friendo");
    row("reír", "reído", "riendo");
    row("oír", "oído", "oyendo");
    row("caer", "caído", "cayendo");
    row("traer", "traído", "trayendo");
    row("leer", "leído", "leyendo");
    row("hacer", "hecho", "haciendo");
    row("satisfacer", "satisfecho", "satisfaciendo");
    row("decir", "dicho", "diciendo");
    row("contradecir", "contradicho", "contradiciendo");
    row("predecir", "predicho", "prediciendo");
    // bendecir takes the regular participle bendecido, while contradecir and predecir take the
    // -dicho form. Its gerund bendiciendo still shows the e-to-i change.
    row("bendecir", "bendecido", "bendiciendo");
    row("poner", "puesto", "poniendo");
    row("componer", "compuesto", "componiendo");
    row("ver", "visto", "viendo");
    row("prever", "previsto", "previendo");
    row("ir", "ido", "yendo");
    row("poder", "podido", "pudiendo");
    row("venir", "venido", "viniendo");
    row("abrir", "abierto", "abriendo");
    row("cubrir", "cubierto", "cubriendo");
    row("escribir", "escrito", "escribiendo");
    row("morir", "muerto", "muriendo");
    row("volver", "vuelto", "volviendo");
    row("resolver", "resuelto", "resolviendo");
    row("imprimir", "impreso", "imprimiendo");
    // pudrir's participle is built on o (podrido) while its gerund keeps u (pudriendo).
    row("pudrir", "podrido", "pudriendo");
    row("dormir", "dormido", "durmiendo");
    row("pedir", "pedido", "pidiendo");
    row("embestir", "embestido", "embistiendo");
    row("sentir", "sentido", "sintiendo");
    row("construir", "construido", "construyendo");
    // After ñ the gerund drops the i of "iendo" as the preterite does: tiñendo.
    row("teñir", "teñido", "tiñendo");
    row("bullir", "bullido", "bullendo");
    row("ser", "sido", "siendo");
    row("haber", "habido", "habiendo");
}

void TestSpanish::participles()
{
    QFETCH(QString, verb);
    QFETCH(QString, participle);
    QFETCH(QString, gerund);
    ConjResult r;
    // Runs every tense from 0 to kConjTenses-1, because rows 6 and 7 must be filled the same way
    // whichever tense is asked. The phrase rows 6 and 7 get no pronoun, so they must equal the
    // form rows.
    for (int tense = 0; tense < kConjTenses; ++tense) {
        // r is reused on each pass, so each call must rewrite rows 6 and 7 rather than leave
        // values from the previous tense.
        QVERIFY(Conjugate(kSpanish, cp(verb), tense, r));
        QCOMPARE(utf(r.form(6)), participle);
        QCOMPARE(utf(r.form(7)), gerund);
        QCOMPARE(utf(r.phrase(6)), participle);
        QCOMPARE(utf(r.phrase(7)), gerund);
    }
}

void TestSpanish::phrases_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char* name, const char* verb, int tense, const char* phrases) {
        QTest::newRow(name) << QString::fromUtf8(verb) << tense << six(phrases);
    };
    // Outside the imperative, each phrase is the subject pronoun (yo, tú, él, nosotros, vosotros,
    // ellos) followed by the form.
    row("hablar pres", "hablar", TensePresent,
        "yo hablo,tú hablas,él habla,nosotros hablamos,vosotros habláis,ellos hablan");
    // In the imperative, row 0 keeps "no" in front of the pronoun, so the phrase is "no tú hables"
    // rather than "tú no hables".
    row("hablar impv", "hablar", TenseImperative,
        "no tú hables,tú habla,él hable,nosotros hablemos,vosotros hablad,ellos hablen");
    row("ser fut subj", "ser", TenseFutureSubjunctive,
        "yo fuere,tú fueres,él fuere,nosotros fuéremos,vosotros fuereis,ellos fueren");
    // For a reflexive verb, the phrases use me, te, se, nos, os and se in place of the subject
    // pronouns.
    row("lavarse pres", "lavarse", TensePresent, "me lavo,te lavas,se lava,nos lavamos,os laváis,se lavan");
    row("irse pret", "irse", TensePreterite, "me fui,te fuiste,se fue,nos fuimos,os fuisteis,se fueron");
    // In the imperative, a reflexive verb gets the subject pronouns and no reflexive pronoun. Its
    // phrases therefore look like those of a non-reflexive verb.
    row("lavarse impv", "lavarse", TenseImperative,
        "no tú laves,tú lava,él lave,nosotros lavemos,vosotros lavad,ellos laven");
    // Trailing words follow the conjugated form in each phrase, after the pronoun and the form.
    row("tener que fut", "tener que", TenseFuture,
        "yo tendré que,tú tendrás que,él tendrá que,nosotros tendremos que,vosotros tendréis que,ellos tendrán que");
}

void TestSpanish::phrases()
{
    QFETCH(QString, verb);
    QFETCH(int, tense);
    QFETCH(QStringList, expected);
    ConjResult r;
    QVERIFY(Conjugate(kSpanish, cp(verb), tense, r));
    QCOMPARE(phrasesOf(r), expected);
    QCOMPARE(utf(r.phrase(8)), verb); // the caller's text
}

void TestSpanish::irregularFlags_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QString>("flags");
    const auto row = [](const char* name, const char* verb, int tense, const char* flags) {
        QTest::newRow(name) << QString::fromUtf8(verb) << tense << QString::fromLatin1(flags);
    };
    // Adds one row for every tense of hablar, each expecting an empty flag string, so a fully
    // regular verb flags no row, the participle and gerund included.
    for (int tense = 0; tense < kConjTenses; ++tense)
        QTest::newRow(qPrintable(QStringLiteral("hablar tense %1").arg(tense))) << QStringLiteral("hablar") << tense
                                                                              << QString();
    // pensar's present flags pienso, piensas, piensa and piensan. Nosotros and vosotros keep e and
    // stay unflagged, and the unchanged imperfect flags nothing.
    row("pensar pres", "pensar", TensePresent, "0125");
    row("pensar impf", "pensar", TenseImperfect, "");
    row("pensar impv", "pensar", TenseImperative, "0125");
    row("pensar pres subj", "pensar", TensePresentSubjunctive, "0125");
    // oír flags every present row but 4: oís is regular. Rows 6 and 7 (oído, oyendo) are flagged
    // too, because they are flagged in every tense.
    row("oír pres", "oír", TensePresent, "0123567");
    // For romper only the participle roto is flagged, even in the present, while the same ending
    // in corromper flags nothing.
    row("romper pres", "romper", TensePresent, "6");
    row("corromper pres", "corromper", TensePresent, "");
    // tener's future flags all six persons, built on tendr-, and leaves tenido and teniendo
    // unflagged.
    row("tener fut", "tener", TenseFuture, "012345");
    row("tener impf", "tener", TenseImperfect, "");
    // dar's present flags doy and dais, the two forms that differ from a regular -ar pattern.
    row("dar pres", "dar", TensePresent, "04");
    // ir's imperative leaves id and ido unflagged and flags the gerund yendo.
    row("ir impv", "ir", TenseImperative, "012357");
    // mantener's imperative flags rows 0 to 3 and 5, including the accented mantén. The vosotros
    // row mantened is regular.
    row("mantener impv", "mantener", TenseImperative, "01235");
    // buscar's preterite flags only busqué, where c becomes qu before e.
    row("buscar pret", "buscar", TensePreterite, "0");
    // freír's imperfect persons are all regular, so the only flagged rows are the participle frito
    // and the gerund friendo.
    row("freír impf", "freír", TenseImperfect, "67");
}

void TestSpanish::irregularFlags()
{
    QFETCH(QString, verb);
    QFETCH(int, tense);
    QFETCH(QString, flags);
    ConjResult r;
    QVERIFY(Conjugate(kSpanish, cp(verb), tense, r));
    QCOMPARE(flagsOf(r), flags);
}

void TestSpanish::models_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("model");
    const auto row = [](const char* verb, int model) { QTest::newRow(verb) << QString::fromUtf8(verb) << model; };
    // The model number is compared as a plain integer; kModelVerbs lists one sample verb for each
    // number, from 0 to 87.
    row("hablar", 1);
    row("pensar", 53);
    row("repensar", 53);    // whole-word entry
    row("dar", 27);         // whole-word entry
    row("andar", 10);
    row("mandar", 1);       // "andar" is a whole word: the bucket falls through to "dar"
    row("soldar", 25);
    row("consolidar", 1);
    row("copiar", 1);       // "piar" is a whole word
    row("confiar", 87);     // "confiar" is an ending: desconfiar too
    row("desconfiar", 87);
    row("ser", 72);
    // toser ends in "ser" yet gets comer's model 2, so the ser model is reached only by the whole
    // word.
    row("toser", 2);
    row("oír", 49);
    row("oir", 49);         // the key folds the accent away
    row("reír", 63);
    // Verbs with ñ in the stem still find their model: soñar and abuñolar both get contar's model
    // 25.
    row("soñar", 25);
    row("abuñolar", 25);
    row("gruñir", 17);
    row("ceñir", 64);
    row("tañer", 85);
    row("construir", 42);
    row("distinguir", 30);
    row("argüir", 12);
    row("ir", 43);
    // Two-letter words made only of an ending get model 0, the regular fallback that also triggers
    // the warning in modelZero.
    row("er", 0);
    row("ar", 0);
    row("faar", 0);         // bucket "aar"
    row("trekar", 0);       // bucket "kar"
    row("chaqar", 0);       // bucket "qar"
    row("kiwar", 0);        // bucket "war"
    // Verbs not found in any entry still get model 1 when they end in -ar. The "se" of lavarse is
    // removed before the lookup.
    row("pelear", 1);
    row("lavarse", 1);
    // hendir and cernir share model 82, the model of discernir in kModelVerbs.
    row("hendir", 82);
    row("cernir", 82);
    // aullar, aupar and baraustar share model 80, actuar's model in kModelVerbs, which puts the
    // written accent on the stressed u.
    row("aullar", 80);
    row("aupar", 80);
    row("baraustar", 80);
    row("embestir", 52);    // like vestir, though it does not end in "vestir"
    row("embestirse", 52);
    row("investir", 52);
}

void TestSpanish::models()
{
    QFETCH(QString, verb);
    QFETCH(int, model);
    ConjResult r;
    // Asks only for the present tense. Whether the model stays the same across tenses is checked
    // in everyModel.
    QVERIFY(Conjugate(kSpanish, cp(verb), TensePresent, r));
    QCOMPARE(r.Model, model);
}

void TestSpanish::reflexive()
{
    ConjResult r;
    // A plain ASCII literal is passed without cp, since its bytes are the same in CP1252.
    QVERIFY(Conjugate(kSpanish, "lavarse", TensePresent, r));
    QVERIFY(r.Reflexive);
    // Form row 8 holds the infinitive without "se", while phrase row 8 keeps the text as given.
    QCOMPARE(utf(r.form(8)), QStringLiteral("lavar"));
    QCOMPARE(utf(r.phrase(8)), QStringLiteral("lavarse"));
    QCOMPARE(formsOf(r), six("lavo,lavas,lava,lavamos,laváis,lavan"));
    // The participle is built from the verb without "se", with no reflexive pronoun.
    QCOMPARE(utf(r.form(6)), QStringLiteral("lavado"));

    // r still holds the lavarse result here, so this checks that the next call clears Reflexive
    // instead of keeping it.
    QVERIFY(Conjugate(kSpanish, "hablar", TensePresent, r));
    QVERIFY(!r.Reflexive);

    // "se" alone is no verb, and a verb of two letters plus "se" is one.
    QVERIFY(!Conjugate(kSpanish, "se", TensePresent, r));
    // Once "se" is removed, "ir" is still accepted as a two-letter infinitive and reported as
    // reflexive.
    QVERIFY(Conjugate(kSpanish, "irse", TensePresent, r));
    QVERIFY(r.Reflexive);
    QCOMPARE(utf(r.form(8)), QStringLiteral("ir"));
}

void TestSpanish::trailingWords()
{
    ConjResult r;
    // Words after the first space are kept and appended to each person form, so the verb is
    // conjugated on "tener" alone.
    QVERIFY(Conjugate(kSpanish, "tener que", TensePresent, r));
    QCOMPARE(formsOf(r), six("tengo que,tienes que,tiene que,tenemos que,tenéis que,tienen que"));
    // The participle and gerund rows carry the trailing words too, as does row 8.
    QCOMPARE(utf(r.form(6)), QStringLiteral("tenido que"));
    QCOMPARE(utf(r.form(7)), QStringLiteral("teniendo que"));
    QCOMPARE(utf(r.form(8)), QStringLiteral("tener que"));

    QVERIFY(Conjugate(kSpanish, "tener que", TenseFuture, r));
    QCOMPARE(formsOf(r), six("tendré que,tendrás que,tendrá que,tendremos que,tendréis que,tendrán que"));

    // Reflexive and trailing words combine here. "se" comes off the first word, "de" is kept, and
    // the contar-type stem change gives "acuerdo".
    QVERIFY(Conjugate(kSpanish, "acordarse de", TensePresent, r));
    QVERIFY(r.Reflexive);
    QCOMPARE(utf(r.phrase(0)), QStringLiteral("me acuerdo de"));
    QCOMPARE(utf(r.form(8)), QStringLiteral("acordar de"));

    // With an imperative, phrase row 0 puts the pronoun after "no", while form row 0 has "no" and
    // no pronoun.
    QVERIFY(Conjugate(kSpanish, "hablar", TenseImperative, r));
    QCOMPARE(utf(r.phrase(0)), QStringLiteral("no tú hables"));
    QCOMPARE(utf(r.form(0)), QStringLiteral("no hables"));
}

void TestSpanish::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Two messages are checked. notSpanish covers the texts refused for their length, and
    // notInfinitive covers words of allowed length that do not end as an infinitive.
    const QString notSpanish = QStringLiteral("The word [ %1 ] is not a Spanish infinitive.");
    const QString notInfinitive = QStringLiteral("The word [ %1 ] is not an infinitive.");
    const auto row = [](const char* name, const QString& text, const QString& message) {
        QTest::newRow(name) << text << message;
    };
    row("one letter", QStringLiteral("a"), notSpanish.arg(QStringLiteral("a")));
    // The empty text is refused with the length message, the brackets left with nothing between
    // them.
    row("empty", QString(), notSpanish.arg(QString()));
    // The letters a to s are 19, so with "ar" the word has 21 letters, one more than the 20-letter
    // word accepted in refusalsWithoutMessages.
    const QString word21 = QStringLiteral("abcdefghijklmnopqrsar");
    row("21 letters", word21, notSpanish.arg(word21));
    // The letters a to r are 18; with "ar" that makes a 20-letter infinitive, and with "se" 22
    // characters. It is refused with the length message, so the limit counts the "se".
    const QString reflexive22 = QStringLiteral("abcdefghijklmnopqrarse");
    row("22 letters with se", reflexive22, notSpanish.arg(reflexive22));
    row("noun", QStringLiteral("casa"), notInfinitive.arg(QStringLiteral("casa")));
    row("-or", QStringLiteral("amor"), notInfinitive.arg(QStringLiteral("amor")));
    // An accented ending is not taken as -ar, even though the model key folds the accent of oír.
    row("-ár", QStringLiteral("hablár"), notInfinitive.arg(QStringLiteral("hablár")));
    row("se alone", QStringLiteral("se"), notInfinitive.arg(QStringLiteral("se")));
    // Removing "se" leaves only "r", which is refused as no infinitive, unlike "irse".
    row("r alone with se", QStringLiteral("rse"), notInfinitive.arg(QStringLiteral("rse")));
    // "clase" ends in "se", but what remains, "cla", has no infinitive ending.
    row("ends in se", QStringLiteral("clase"), notInfinitive.arg(QStringLiteral("clase")));
}

void TestSpanish::refusals()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Passing a recorder turns messages on. Each refusal must show exactly one message, captioned
    // "Input Error" with the Information icon.
    Recorder messages;
    ConjResult r;
    QVERIFY(!Conjugate(kSpanish, cp(text), TensePresent, r, &messages));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].text, message);
    QCOMPARE(messages.shown[0].caption, QStringLiteral("Input Error"));
    QVERIFY(messages.shown[0].icon == ConjIcon::Information);
    // Even on refusal, each row of r must still end inside its buffer.
    QVERIFY(rowsBounded(r));
}

void TestSpanish::refusalsWithoutMessages()
{
    // With no recorder the same refusals happen silently, and the return value alone reports them.
    ConjResult r;
    QVERIFY(!Conjugate(kSpanish, "a", TensePresent, r));
    QVERIFY(!Conjugate(kSpanish, "casa", TensePresent, r));
    // Twenty letters are still a word.
    QVERIFY(Conjugate(kSpanish, "abcdefghijklmnopqrar", TensePresent, r));
    // The first person is the 18-letter stem, the word minus "ar", followed by "o".
    QCOMPARE(utf(r.form(0)), QStringLiteral("abcdefghijklmnopqro"));
}

// Verbs of the buckets whose entries all give model 0: conjugated regularly,
// with the warning when messages are on.
void TestSpanish::modelZero_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QStringList>("present");
    // "ar" leaves an empty stem, so its present forms are the bare regular endings.
    QTest::newRow("two letters") << QStringLiteral("ar") << six("o,as,a,amos,áis,an");
    QTest::newRow("aar") << QStringLiteral("faar") << six("fao,faas,faa,faamos,faáis,faan");
    QTest::newRow("kar") << QStringLiteral("trekar") << six("treko,trekas,treka,trekamos,trekáis,trekan");
    QTest::newRow("qar") << QStringLiteral("chaqar") << six("chaqo,chaqas,chaqa,chaqamos,chaqáis,chaqan");
    QTest::newRow("war") << QStringLiteral("kiwar") << six("kiwo,kiwas,kiwa,kiwamos,kiwáis,kiwan");
    // Model 0 is also reached for -er and -ir words, here sofer and sufir, which take regular -er
    // and -ir endings.
    QTest::newRow("-er fer") << QStringLiteral("sofer") << six("sofo,sofes,sofe,sofemos,soféis,sofen");
    QTest::newRow("-ir fir") << QStringLiteral("sufir") << six("sufo,sufes,sufe,sufimos,sufís,sufen");
}

void TestSpanish::modelZero()
{
    QFETCH(QString, verb);
    QFETCH(QStringList, present);

    ConjResult r;
    QVERIFY(Conjugate(kSpanish, cp(verb), TensePresent, r)); // messages off: silent
    QCOMPARE(r.Model, 0);
    QCOMPARE(formsOf(r), present);
    // A model-0 verb has no flagged row, since it is conjugated entirely by the regular endings.
    QCOMPARE(flagsOf(r), QString());

    // The second call, with the recorder, must give the same forms, add exactly one warning and
    // still report success.
    Recorder messages;
    QVERIFY(Conjugate(kSpanish, cp(verb), TensePresent, r, &messages));
    QCOMPARE(formsOf(r), present);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].text, QString::fromLatin1(kWarning));
    QCOMPARE(messages.shown[0].caption, QStringLiteral("Warning"));
    QVERIFY(messages.shown[0].icon == ConjIcon::Information);
}

void TestSpanish::noWarningForKnownVerbs()
{
    Recorder messages;
    ConjResult r;
    // Conjugates every sample verb except model 0's in every tense, sharing one recorder. A single
    // warning anywhere makes the final count fail.
    for (const char* verb : kModelVerbs) {
        // trekar, model 0's verb, is skipped because model 0 always warns, as modelZero shows.
        if (std::strcmp(verb, kModelVerbs[0]) == 0)
            continue;
        for (int tense = 0; tense < kConjTenses; ++tense)
            QVERIFY(Conjugate(kSpanish, cp(QString::fromUtf8(verb)), tense, r, &messages));
    }
    QCOMPARE(messages.shown.size(), 0);
}

void TestSpanish::everyModel_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("model");
    QSet<QString> seen;
    // Builds one row for each model number, named as the number followed by the verb, e.g. "43
    // ir".
    for (int model = 0; model < 88; ++model) {
        const QString verb = QString::fromUtf8(kModelVerbs[model]);
        // Each sample verb must be distinct, because one verb can give only one model number. A
        // repeated verb would make one of its rows fail the model check.
        QVERIFY(!seen.contains(verb));
        seen.insert(verb);
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(model).arg(verb))) << verb << model;
    }
}

// Every model is reached from at least one key and conjugates in all tenses.
void TestSpanish::everyModel()
{
    QFETCH(QString, verb);
    QFETCH(int, model);
    ConjResult r;
    // In every tense the model must stay the one the row names, every row must end inside its
    // buffer, and no row may be empty.
    for (int tense = 0; tense < kConjTenses; ++tense) {
        QVERIFY(Conjugate(kSpanish, cp(verb), tense, r));
        QCOMPARE(r.Model, model);
        QVERIFY(rowsBounded(r));
        // The loop covers all kConjRows rows, so the participle, the gerund and row 8 must be
        // filled along with the six persons.
        for (int row = 0; row < kConjRows; ++row)
            QVERIFY2(!r.form(row).empty(), qPrintable(QStringLiteral("tense %1 row %2").arg(tense).arg(row)));
        QCOMPARE(utf(r.form(8)), verb);
    }
}

// Reuses the same 88 rows, one sample verb for each model.
void TestSpanish::everyModelAtFullLength_data() { everyModel_data(); }

// The longest texts the service passes on: a 20-letter infinitive (or as long
// as the sample allows, padded in front) followed by words up to 35 characters.
void TestSpanish::everyModelAtFullLength()
{
    QFETCH(QString, verb);
    // Pads each verb in front with x to exactly 20 letters. Every sample verb has at most ten
    // letters, so "ir", for example, gets 18 x in front.
    QString padded = verb;
    while (padded.size() < 20)
        padded.prepend(QLatin1Char('x'));
    // left(35) keeps 15 characters after the 20-letter word: " que muy lejos ", ending with a
    // space.
    const QString text = (padded + QStringLiteral(" que muy lejos del mundo entero")).left(35);
    ConjResult r;
    for (int tense = 0; tense < kConjTenses; ++tense) {
        QVERIFY(Conjugate(kSpanish, cp(text), tense, r));
        QVERIFY(rowsBounded(r));
        // Row 8 must begin with the padded infinitive. The kept words follow it.
        QVERIFY(utf(r.form(8)).startsWith(padded));
    }
    // Reflexive, with the longest infinitive the engine accepts.
    const QString reflexive = padded.right(18) + QStringLiteral("se");
    for (int tense = 0; tense < kConjTenses; ++tense) {
        QVERIFY(Conjugate(kSpanish, cp(reflexive + QStringLiteral(" de todo el mundo")), tense, r));
        QVERIFY(r.Reflexive);
        QVERIFY(rowsBounded(r));
    }
}

// TestSpanish is declared with Q_OBJECT inside this source file, so the moc output included after
// this line must be compiled with it for QtTest to find its slots.
QL_CORE_TEST_MAIN(TestSpanish)
#include "tst_spanish.moc"
