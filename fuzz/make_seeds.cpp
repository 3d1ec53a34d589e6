// Writes small valid files as seed corpora for the fuzz targets:
//   fuzz_seeds <folder>  ->  <folder>/corpus-{cardfile,accounts,userstats}/...
#include "data/Accounts.h"
#include "data/CardFile.h"
#include "data/UserStats.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace ql;
namespace fs = std::filesystem;

namespace {

// Writes small valid seed inputs into three corpus folders under the folder named on the command
// line. These are two card files (five cards, and empty), two account files and three statistics
// files. The five-card store from smallStore feeds both the card file and the first statistics
// seed. It is then changed by dropping one card and renumbering another, to give a statistics seed
// from a different card set. Password hashing is set to low work before any account is written.
// The exit code is 2 for wrong arguments, 1 if any write failed, and 0 otherwise.
bool writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Copies the record's raw in-memory bytes, so the seed has the exact layout of AccountRecord,
// padding included.
std::string recordBytes(const AccountRecord& rec)
{
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

CardStore smallStore()
{
    CardStore store;
    const char* pairs[][2] = {{"la casa", "the house"}, {"hablar", "to speak"}, {"el perro", "the dog"},
                              {"ma\xF1" "ana", "tomorrow"}, {"comer", "to eat"}};
    uint32_t no = 0;
    for (const auto& p : pairs) {
        CardRecord card;
        // Cards are numbered 3, 6, 9, 12 and 15, leaving gaps. LastCardNo is set below to the last
        // one, 15.
        card.CardNo = ++no * 3;
        setField(card.Side1, p[0]);
        setField(card.Side2, p[1]);
        // Each card gets bits 0 and 24 plus its position shifted left once. Card 2, for example,
        // gets 0x01000001 | 4 = 0x01000005.
        card.ListBits = 0x01000001u | (no << 1);
        // Cards 2 and 5 are marked AttrVerb; the other three are marked AttrFeminine.
        card.AttrBits = no == 2 || no == 5 ? AttrVerb : AttrFeminine;
        card.OffBits = static_cast<uint8_t>(no);
        for (size_t h = 0; h < card.History.size(); ++h)
            card.History[h] = no * 0x01010101u + static_cast<uint32_t>(h);
        store.Cards.push_back(card);
    }
    store.LastCardNo = no * 3;
    setListName(store.ListNames[24], "Mine");
    return store;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code ec;
    // Errors from create_directories go into ec and are not checked. A folder that is missing
    // shows up later as a failed write.
    for (const char* name : {"corpus-cardfile", "corpus-accounts", "corpus-userstats"})
        fs::create_directories(root / name, ec);

    bool ok = true;
    CardStore store = smallStore();

    // Card files: a small one and an empty one.
    ok &= writeFile(root / "corpus-cardfile" / "small.qlc", encodeCardFile(store));
    CardStore empty;
    ok &= writeFile(root / "corpus-cardfile" / "empty.qlc", encodeCardFile(empty));

    // Accounts: the factory file, and one with users using each password form,
    // hashed with as few rounds as the fuzzer allows.
    setPasswordWork(2, 16);
    {
        const fs::path path = root / "corpus-accounts" / "factory.usr";
        // The old file is removed first, so file.open starts from no file at all.
        fs::remove(path, ec);
        AccountFile file;
        ok &= static_cast<bool>(file.open(path));
    }
    {
        // The users file holds factory records 0 and 1, then a legacy-password user, a
        // hashed-password user that may save, and a copy of the legacy user with InUse cleared.
        std::string bytes = recordBytes(factoryRecord(0)) + recordBytes(factoryRecord(1));
        AccountRecord legacy = factoryRecord(0);
        setField(legacy.Name, "Legacy User");
        setField(legacy.LegacyPassword, "Geheim");
        addRecent(legacy, 4, "Spain");
        AccountRecord hashed = factoryRecord(0);
        setField(hashed.Name, "Hashed User");
        setPassword(hashed, "secret");
        hashed.MaySave = 1;
        AccountRecord removed = legacy;
        removed.InUse = 0;
        bytes += recordBytes(legacy) + recordBytes(hashed) + recordBytes(removed);
        ok &= writeFile(root / "corpus-accounts" / "users.usr", bytes);
    }

    // Statistics: matching records, a stray and a missing one, a bare header.
    ok &= writeFile(root / "corpus-userstats" / "small.002", encodeStats(store, 0x01000003u));
    // Dropping the third card (number 9) and renumbering the first card from 3 to 1 gives the
    // second statistics seed a card set that differs from the first.
    store.Cards.erase(store.Cards.begin() + 2);
    store.Cards.front().CardNo = 1;
    ok &= writeFile(root / "corpus-userstats" / "stray.002", encodeStats(store, 1));
    // The empty store gives statistics that are only a header.
    ok &= writeFile(root / "corpus-userstats" / "header.002", encodeStats(empty, 1));

    if (!ok)
        std::fprintf(stderr, "fuzz_seeds: could not write every seed under %s\n", root.c_str());
    return ok ? 0 : 1;
}
