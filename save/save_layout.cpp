#include "save/save_layout.h"

#include "platform/host_files.h"
#include "save/word.h"
#include "text/codepage.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <map>
#include <optional>
#include <variant>

namespace vantorel {

namespace {

constexpr std::string_view kMagic = "WRDR";
constexpr std::string_view kMainPartyId = "p_main_party";
// A player party with more stacks than this is not walked: each possible length of its
// stack records would cost a walk of the rest of the file.
constexpr std::int32_t kMostStacksWalked = 512;
constexpr std::int32_t kLongestStackRecords =
    kFullRecordStacks * kFullStackRecord + (kMostStacksWalked - kFullRecordStacks) * kShortStackRecord;
constexpr unsigned kRecordsPerPump = 256;
// A troop record without notes and hero block: num_slots, attributes, proficiencies,
// skills, flags, site and the three kinds of points.
constexpr std::size_t kSmallestTroopRecord = 4 + 16 + 28 + 24 + 8 + 4 + 12;
// All the walks of one file together read at most this many times its bytes. A save
// walks once to its end along the right length of its stack records, and a wrong length
// mostly stops within a few fields; a file where many lengths read far is given up.
constexpr std::size_t kWalkBytesPerFileByte = 8;

// Where and why a walk stopped.
struct WalkStop {
    std::size_t at;
    std::string field;
    bool ranOut = false;  // the field reaches past the file's end
};

// The walks have read as much as the file allows them.
struct WalkWorkSpent {};

// What every walk of one file shares: the pump's pace and the bytes they may still read.
class WalkWork {
public:
    WalkWork(const Pump& pump, std::size_t fileSize, WalkDetail detail)
        : pacer_(pump, kRecordsPerPump), left_(kWalkBytesPerFileByte * fileSize), detail_(detail) {}
    std::size_t Left() const { return left_; }
    // A walk has read n bytes; never more than are left.
    void Spent(std::size_t n) { left_ -= n; }
    void Step() { pacer_.Step(); }
    bool NotesPieces() const { return detail_ == WalkDetail::Pieces; }

private:
    PeriodicPump pacer_;
    std::size_t left_;
    WalkDetail detail_;
};

class Reader {
public:
    // The head's walk is the only one of its bytes; the walks after the stack records try
    // every length those can have. One reader walks at a time: it may read as far as the
    // work left allows, and gives back what it did not read.
    Reader(std::string_view bytes, std::size_t pos, WalkWork& work, bool onlyWalk = false)
        : bytes_(bytes), pos_(pos), start_(pos), limit_(std::min(bytes.size(), pos + std::min(work.Left(), bytes.size()))),
          work_(work), onlyWalk_(onlyWalk) {}
    ~Reader() { work_.Spent(pos_ - start_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::size_t Pos() const { return pos_; }
    std::size_t Left() const { return bytes_.size() - pos_; }

    [[noreturn]] void Stop(std::string field) const { StopAt(pos_, std::move(field)); }
    [[noreturn]] static void StopAt(std::size_t pos, std::string field) { throw WalkStop{pos, std::move(field)}; }
    // The field needs more bytes than the file has left.
    [[noreturn]] void RunOut(std::size_t pos, std::string field) const { throw WalkStop{pos, std::move(field), true}; }

    void Skip(std::size_t n, const char* field) {
        Require(n, field);
        pos_ += n;
    }
    template <typename T>
    T Get(const char* field) {
        Require(sizeof(T), field);
        const T value = ValueAt<T>(bytes_.data() + pos_);
        pos_ += sizeof(T);
        return value;
    }
    std::int32_t Int(const char* field) { return Get<std::int32_t>(field); }
    std::uint64_t U64(const char* field) { return Get<std::uint64_t>(field); }
    bool Bool(const char* field) {
        const auto value = Get<std::uint8_t>(field);
        if (value > 1) NotABool(field);
        return value == 1;
    }
    // A count of entries of at least minEntry bytes each, which must fit in what is left.
    std::int32_t Count(const char* field, std::size_t minEntry) {
        const std::int32_t n = Int(field);
        if (n < 0 || static_cast<std::size_t>(n) * minEntry > Left()) DoesNotFit(field, n, minEntry);
        return n;
    }
    std::string_view String(const char* field) {
        const std::int32_t n = Count(field, 1);
        const std::string_view text = bytes_.substr(pos_, static_cast<std::size_t>(n));
        Require(text.size(), field);
        pos_ += text.size();
        Piece();
        return text;
    }
    SlotsLayout Slots(const char* field) {
        const auto at = static_cast<std::int32_t>(pos_);
        const std::int32_t n = Count(field, 8);
        Skip(8 * static_cast<std::size_t>(n), field);
        Piece();
        return {at, n};
    }
    // A list of count entries of size bytes.
    void List(const char* field, std::size_t size) {
        Skip(size * static_cast<std::size_t>(Count(field, size)), field);
        Piece();
    }
    // The fields from here on follow one whose length varies: they begin a piece of the
    // section the reader notes them in.
    void Piece() {
        if (pieces_ != nullptr) pieces_->push_back(static_cast<std::int32_t>(pos_));
    }
    void NotePieces(std::vector<std::int32_t>* pieces) { pieces_ = work_.NotesPieces() ? pieces : nullptr; }
    // A 0 or 1 flag stored as an int32.
    bool Valid(const char* field) {
        const std::int32_t value = Int(field);
        if (value != 0 && value != 1) StopAt(pos_ - 4, std::string(field) + " (not 0 or 1)");
        return value == 1;
    }
    // One step of a record loop.
    void Tick() { work_.Step(); }

private:
    // The stops of the fields, out of the way of the walk's loops.
    [[noreturn]] void NotABool(const char* field) const { StopAt(pos_ - 1, std::string(field) + " (a bool that is not 0 or 1)"); }
    // The count n just read, negative or of more entries than the rest of the file holds.
    [[noreturn]] void DoesNotFit(const char* field, std::int32_t n, std::size_t minEntry) const {
        std::string stop = std::string(field) + " (" + std::to_string(n) + " does not fit in the file)";
        if (n < 0) StopAt(pos_ - 4, std::move(stop));
        // Entries that the rest of the file cannot hold: in the only walk the file ends
        // where its structure expects them, however many they are, unless no file the
        // editor reads could hold them. A walk of a wrong stack record length reads
        // counts out of other fields: one that needs more than the whole file is none.
        if (static_cast<std::size_t>(n) * minEntry > (onlyWalk_ ? host::kLargestFile : bytes_.size())) StopAt(pos_ - 4, std::move(stop));
        RunOut(pos_ - 4, std::move(stop));
    }
    // The next n bytes lie in the file, and the walks may still read them: one comparison
    // with the nearer of the two ends.
    void Require(std::size_t n, const char* field) const {
        if (n <= limit_ - pos_) return;
        if (Left() < n) RunOut(pos_, field);
        throw WalkWorkSpent{};
    }

    std::string_view bytes_;
    std::size_t pos_;
    std::size_t start_;
    std::size_t limit_;  // the file's end, or the last byte the work left lets the walks read
    WalkWork& work_;
    bool onlyWalk_;
    std::vector<std::int32_t>* pieces_ = nullptr;  // the open section's
};

std::int32_t Offset(std::size_t pos) { return static_cast<std::int32_t>(pos); }

class Walk {
public:
    Walk(Reader& r, VersionGates gates) : r_(r), gates_(gates) {}

    void Notes(int count) {
        for (int i = 0; i < count; ++i) {
            r_.String("note text");
            r_.Skip(8, "note value");
            if (gates_.Warband) r_.Bool("note available");
        }
    }

    // The next section begins at the reader's position; Close ends the last one there.
    void Open(SaveLayout& layout, std::string_view name) const {
        layout.Sections.push_back({name, Offset(r_.Pos()), 0, {}, {}});
        r_.NotePieces(&layout.Sections.back().PiecePos);
    }
    void Close(SaveLayout& layout) const {
        layout.Sections.back().End = Offset(r_.Pos());
        r_.NotePieces(nullptr);
    }
    // The last section's next record begins at the reader's position.
    void Mark(SaveLayout& layout) const { layout.Sections.back().RecordPos.push_back(Offset(r_.Pos())); }

    // The header section begins with the magic, at the file's first byte.
    void GameBlock(SaveLayout& layout) {
        layout.Sections.push_back({"header", 0, 0, {}, {}});
        r_.NotePieces(&layout.Sections.back().PiecePos);
        r_.Skip(4, "module version");
        r_.String("savegame name");
        layout.PlayerNamePos = Offset(r_.Pos());
        layout.PlayerName = SystemCodePage().FromUtf8(r_.String("player name"));
        r_.Skip(4 + 4, "player level, date");
        layout.GameTimePos = Offset(r_.Pos());
        r_.Skip(8 + 8, "game time, random seed, save mode");
        if (gates_.MapIcons) r_.Skip(20, "combat settings");
        r_.Skip(8 + 20 + 4 + 16, "date timer, calendar, weather");
        r_.String("unused string");
        r_.Bool("unused bool");
        r_.Skip(40, "tutorial flags to party creation values");
        r_.String("game log");
        r_.Skip(24 + 8 + 4 + 12, "rest settings");
        if (gates_.Warband)
            for (int i = 0; i < 9; ++i) r_.String("class name");
        Close(layout);
    }

    // A section of count records, each walked by record; the section is named after field.
    template <typename Record>
    void Records(SaveLayout& layout, const char* field, std::size_t minEntry, Record record) {
        Open(layout, field);
        const std::int32_t n = r_.Count(field, minEntry);
        for (std::int32_t i = 0; i < n; ++i) {
            Mark(layout);
            record();
            r_.Tick();
        }
        Close(layout);
    }

    void SectionsBeforeParties(SaveLayout& layout) {
        Open(layout, "global variables");
        layout.GlobalVariables = r_.Slots("global variables");
        Close(layout);
        Records(layout, "triggers", 28, [&] {
            layout.TriggerPos.push_back(Offset(r_.Pos()));
            r_.Skip(28, "trigger");
        });
        Records(layout, "simple triggers", 8, [&] { r_.Skip(8, "simple trigger"); });
        Records(layout, "quests", 4, [&] { layout.Quests.push_back(Quest()); });
        if (gates_.Warband) Records(layout, "info pages", 16, [&] { Notes(16); });
        Records(layout, "sites", 4, [&] { r_.Slots("site slots"); });
        Open(layout, "factions");
        const std::int32_t factions = r_.Count("factions", 4);
        for (std::int32_t i = 0; i < factions; ++i) {
            Mark(layout);
            layout.Factions.push_back(Faction(factions));
            r_.Tick();
        }
        Close(layout);
        Records(layout, "map tracks", 24, [&] { r_.Skip(24, "map track"); });
        Records(layout, "party templates", 16, [&] {
            r_.Skip(12, "party template counts");
            r_.Slots("party template slots");
        });
    }

    void CheckPlayerStack(const SaveLayout& layout) const {
        if (layout.Stacks().empty() || layout.Stacks()[0].Troop != 0)
            Reader::StopAt(static_cast<std::size_t>(layout.NumStacksPos()), "party record 0 (its first stack is not the player)");
        if (layout.Stacks().size() > kMostStacksWalked)
            Reader::StopAt(static_cast<std::size_t>(layout.NumStacksPos()), "num_stacks (more stacks than the editor walks)");
    }

    QuestLayout Quest() {
        QuestLayout quest;
        quest.RecordPos = Offset(r_.Pos());
        quest.Progression = r_.Int("quest progression");
        quest.Giver = r_.Int("quest giver troop");
        r_.Skip(4, "quest number");
        quest.StartDate = r_.Get<float>("quest start date");
        quest.Title = SystemCodePage().FromUtf8(r_.String("quest title"));
        for (const char* field : {"quest text", "quest giver"}) r_.String(field);
        Notes(gates_.Notes());
        quest.Slots = r_.Slots("quest slots");
        return quest;
    }

    FactionLayout Faction(std::int32_t factions) {
        FactionLayout faction;
        faction.Slots = r_.Slots("faction slots");
        faction.RelationsPos = Offset(r_.Pos());
        r_.Skip(4 * static_cast<std::size_t>(factions), "faction relations");
        faction.NamePos = Offset(r_.Pos());
        faction.Name = SystemCodePage().FromUtf8(r_.String("faction name"));
        faction.Renamed = r_.Bool("faction renamed");
        r_.Skip(8, "faction color, unused");
        Notes(gates_.Notes());
        return faction;
    }

    void Parties(SaveLayout& layout) {
        Open(layout, "parties");
        const std::int32_t n = r_.Count("party records", 4);
        r_.Skip(4, "parties created");
        layout.Parties.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            Mark(layout);
            Party(layout.Parties, i);
            r_.Tick();
        }
        Close(layout);
    }

    // One party record; a valid one is added to parties. Record 0 must be the main party.
    void Party(std::vector<PartyLayout>& parties, std::int32_t record) {
        const bool main = record == 0;
        if (!r_.Valid("party valid")) {
            if (main) r_.Stop("party record 0 (not valid)");
            return;
        }
        PartyLayout& party = parties.emplace_back();
        party.Record = record;
        r_.Skip(4, "party raw id");
        party.Id = r_.Int("party id number");
        party.Identifier = r_.String("party id");
        if (main && party.Identifier != kMainPartyId) r_.Stop("party record 0 (its id is not p_main_party)");
        party.NamePos = Offset(r_.Pos());
        party.Name = SystemCodePage().FromUtf8(r_.String("party name"));
        party.Flags = r_.U64("party flags");
        r_.Skip(8, "party menu, template");
        party.FactionPos = Offset(r_.Pos());
        party.Faction = r_.Int("party faction");
        r_.Skip(20 + 28, "party behaviour, positions");
        party.NumStacksPos = Offset(r_.Pos());
        const std::int32_t stacks = r_.Count("num_stacks", kStackSize);
        party.Stacks.reserve(static_cast<std::size_t>(stacks));
        for (std::int32_t k = 0; k < stacks; ++k) {
            StackLayout& stack = party.Stacks.emplace_back();
            stack.Pos = Offset(r_.Pos());
            stack.Troop = r_.Int("stack troop");
            stack.Count = r_.Int("stack count");
            stack.Wounded = r_.Int("stack wounded");
            stack.Flags = r_.Int("stack flags");
        }
        r_.Piece();
        r_.Skip(4, "party bearing");
        party.RenamedPos = Offset(r_.Pos());
        r_.Bool("party renamed");
        r_.String("party extra text");
        r_.Skip(24 + 4 + 4, "party morale to bandit attraction");
        if (gates_.Marshall) r_.Skip(4, "party marshall");
        r_.Skip(8, "party timer");
        party.BannerPos = Offset(r_.Pos());
        party.Banner = r_.Int("party banner icon");
        if (gates_.MapIcons) r_.Skip(20, "party extra map icon");
        if (gates_.PartyExtra) r_.Skip(4, "party extra field");
        if (gates_.Warband) {
            party.AttachedToPos = Offset(r_.Pos());
            party.AttachedTo = r_.Int("attached to party");
        }
        r_.Bool("party is attached");
        party.AttachedPos = Offset(r_.Pos());
        const std::int32_t attached = r_.Count("attached parties", 4);
        party.Attached.reserve(static_cast<std::size_t>(attached));
        for (std::int32_t k = 0; k < attached; ++k) party.Attached.push_back(r_.Int("attached party"));
        r_.Piece();
        r_.List("particle systems", 4);
        Notes(gates_.Notes());
        party.Slots = r_.Slots("party slots");
    }

    // The map events, noted as the only section of events.
    void MapEvents(SaveLayout& events) {
        Open(events, "map events");
        const std::int32_t n = r_.Count("map event records", 4);
        r_.Skip(4, "map events created");
        for (std::int32_t i = 0; i < n; ++i) {
            Mark(events);
            if (r_.Valid("map event valid")) {
                r_.Skip(4, "map event id");
                r_.String("map event unused string");
                r_.Skip(4 + 24 + 8 + 8 + 4, "map event fields");
            }
            r_.Tick();
        }
        Close(events);
    }

    // The troop records; every troop carries the hero block when allHeroBlocks.
    void Troops(SaveLayout& layout, bool allHeroBlocks) {
        Open(layout, "troops");
        const std::int32_t n = r_.Count("troops", kSmallestTroopRecord);
        if (n == 0) r_.Stop("troops (none: the player is missing)");
        layout.TroopHero.assign(static_cast<std::size_t>(n), false);
        layout.TroopSlots.reserve(static_cast<std::size_t>(n));
        layout.Heroes.reserve(static_cast<std::size_t>(n));  // growing it hero by hero took longer than the rest of the walk
        layout.Sections.back().RecordPos.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            Mark(layout);
            layout.TroopHero[static_cast<std::size_t>(i)] = Troop(i, layout, allHeroBlocks);
            r_.Tick();
        }
        Close(layout);
    }

    // One troop record: its slots are added to the layout's, and a record with the hero
    // block adds its field offsets to the heroes. True for a hero.
    bool Troop(std::int32_t troop, SaveLayout& layout, bool allHeroBlocks) {
        HeroTroop at;
        at.Troop = troop;
        const SlotsLayout& slots = layout.TroopSlots.emplace_back(r_.Slots("troop slots"));
        at.RecordPos = slots.Pos;
        at.NumSlots = slots.Count;
        at.AttributesPos = Offset(r_.Pos());
        r_.Skip(16, "troop attributes");
        at.ProficienciesPos = Offset(r_.Pos());
        r_.Skip(28, "troop proficiencies");
        at.SkillsPos = Offset(r_.Pos());
        r_.Skip(24, "troop skills");
        if (gates_.Warband) Notes(16);
        at.FlagsPos = Offset(r_.Pos());
        const bool hero = (r_.U64("troop flags") & kHeroFlag) != 0;
        r_.Skip(4, "troop site");
        at.PointsPos = Offset(r_.Pos());
        r_.Skip(12, "troop points");
        if (gates_.Warband) {
            at.LevelPos = Offset(r_.Pos());
            r_.Skip(4, "troop level");
        }
        if (hero || allHeroBlocks) {
            HeroBlock(at);
            layout.Heroes.push_back(std::move(at));
        } else if (troop == 0) {
            r_.Stop("troop 0 (no hero block: the player's inventory is missing)");
        }
        if (gates_.Warband) r_.Skip(4, "troop class");
        return hero;
    }

    void HeroBlock(HeroTroop& at) {
        if (!gates_.Warband) {
            at.FactionIdPos = Offset(r_.Pos());
            r_.Skip(4, "troop faction");
        }
        at.GoldPos = Offset(r_.Pos());
        at.ExperiencePos = at.GoldPos + 4;
        at.HealthPos = at.GoldPos + 8;
        at.FactionIdPos = gates_.Warband ? at.GoldPos + 12 : at.GoldPos - 4;  // 1011 begins the block with it
        r_.Skip(12, "troop gold, experience, health");
        if (!gates_.Warband) {
            at.LevelPos = Offset(r_.Pos());
            r_.Skip(4, "troop level");
        } else {
            at.FactionIdPos = Offset(r_.Pos());
            r_.Skip(4, "troop faction");
        }
        at.InventoryPos = Offset(r_.Pos());
        at.FaceKeysPos = at.InventoryPos + 848;
        r_.Skip(768 + 80 + 32, "troop inventory, equipment, face keys");
        if (gates_.Warband) {
            at.RenamedPos = Offset(r_.Pos());
            if (r_.Bool("troop renamed")) {
                at.Name = SystemCodePage().FromUtf8(r_.String("troop name"));
                r_.String("troop plural name");
            }
        } else {
            Notes(8);
        }
    }

    void SectionsAfterTroops(SaveLayout& layout) {
        Fixed(layout, "unused section", 42 * 4);
        Records(layout, "item kinds", 4, [&] { r_.Slots("item kind slots"); });
        Fixed(layout, "player face keys", kFaceKeysCopySize);
        Fixed(layout, "kill counts", kFaceKeysCopyFromEnd - kFaceKeysCopySize);
        if (r_.Left() != 0) r_.Stop("end of file (" + std::to_string(r_.Left()) + " bytes after the kill counts)");
    }

private:
    // A section of size bytes that holds no records.
    void Fixed(SaveLayout& layout, const char* name, std::size_t size) {
        Open(layout, name);
        r_.Skip(size, name);
        Close(layout);
    }

    Reader& r_;
    VersionGates gates_;
};

}  // namespace

namespace {

SaveLayout NotExact(SaveLayout layout, const WalkStop& stop) {
    layout.Exact = false;
    layout.StoppedPos = Offset(stop.at);
    layout.StoppedField = stop.field;
    layout.RanOut = stop.ranOut;
    return layout;
}

// The size of the main party's stack k by the hero flags of the troops walked.
std::int32_t StackRecordSize(const SaveLayout& head, const SaveLayout& troops, std::size_t k) {
    return StackRecordSizeAt(k, troops.IsHero(head.Stacks()[k].Troop));
}

// The length of the stack records that the troops' own hero flags call for.
std::int32_t StackRecordLength(const SaveLayout& head, const SaveLayout& troops) {
    std::int32_t length = 0;
    for (std::size_t k = 0; k < head.Stacks().size(); ++k) length += StackRecordSize(head, troops, k);
    return length;
}

// Every length the stack records can have before the troops tell which troops are heroes,
// shortest first: all the stacks of one troop have records, or none of them has.
std::vector<std::int32_t> PossibleStackRecordLengths(const SaveLayout& layout) {
    std::map<std::int32_t, std::int32_t> regularBytes;  // per troop, its stacks' records
    std::int32_t longest = 0;
    for (std::size_t k = 0; k < layout.Stacks().size(); ++k) {
        regularBytes[layout.Stacks()[k].Troop] += StackRecordSizeAt(k, false);
        longest += StackRecordSizeAt(k, false);
    }
    std::bitset<kLongestStackRecords + 1> heroBytes;  // the bytes the hero troops can leave out
    heroBytes.set(0);
    for (const auto& [troop, bytes] : regularBytes) heroBytes |= heroBytes << static_cast<std::size_t>(bytes);
    std::vector<std::int32_t> lengths;
    for (std::int32_t left = longest; left >= 0; --left)
        if (heroBytes.test(static_cast<std::size_t>(left))) lengths.push_back(longest - left);
    return lengths;
}

void PlaceStackRecords(SaveLayout& layout, std::int32_t first) {
    layout.StackRecordsPos = first;
    std::int32_t at = first;
    std::vector<StackLayout>& stacks = layout.Parties.front().Stacks;
    for (std::size_t k = 0; k < stacks.size(); ++k) {
        stacks[k].RecordPos = at;
        stacks[k].RecordSize = StackRecordSize(layout, layout, k);
        at += stacks[k].RecordSize;
    }
}

// A possible length of the stack records, and where its walk of the map events ended.
struct Candidate {
    std::int32_t Length = 0;
    std::size_t TroopsAt = 0;
    SectionLayout MapEvents;
};

// The map events after stack records of length bytes; they read the same whether or not
// regular troops carry the hero block.
Candidate WalkMapEvents(std::string_view bytes, const SaveLayout& head, std::size_t partiesEnd, std::int32_t length,
                        WalkWork& work) {
    Reader r(bytes, partiesEnd + static_cast<std::size_t>(length), work);
    SaveLayout events;
    Walk(r, VersionGates(head.Version)).MapEvents(events);
    return {length, r.Pos(), std::move(events.Sections.front())};
}

// The walk from the troops to the end: a layout of the troops and the face keys' copy
// only. It depends only on the byte the troops begin at, which candidates whose map
// events end at the same byte share.
SaveLayout WalkTroops(std::string_view bytes, const SaveLayout& head, std::size_t troopsAt, bool allHeroBlocks,
                      WalkWork& work) {
    SaveLayout troops;
    Reader r(bytes, troopsAt, work);
    Walk walk(r, VersionGates(head.Version));
    walk.Troops(troops, allHeroBlocks);
    walk.SectionsAfterTroops(troops);
    const auto faceKeys = static_cast<std::size_t>(troops.Player().FaceKeysPos);
    troops.FaceKeysCopyPos = static_cast<std::int32_t>(bytes.size()) - kFaceKeysCopyFromEnd;
    if (bytes.substr(faceKeys, kFaceKeysCopySize) != bytes.substr(static_cast<std::size_t>(troops.FaceKeysCopyPos), kFaceKeysCopySize))
        Reader::StopAt(static_cast<std::size_t>(troops.FaceKeysCopyPos), "player face keys (not the copy of troop 0's)");
    return troops;
}

// The troops walked after the candidate's stack records and map events, when the head's
// parties agree with them: the stack records they call for are the candidate's.
SaveLayout CandidateLayout(const SaveLayout& walked, const SaveLayout& head, std::size_t partiesEnd, const Candidate& candidate) {
    if (StackRecordLength(head, walked) != candidate.Length)
        Reader::StopAt(partiesEnd, "player party stack records (" + std::to_string(candidate.Length) +
                                       " bytes read, the troops' hero flags call for " +
                                       std::to_string(StackRecordLength(head, walked)) + ")");
    SaveLayout troops = walked;
    const SectionLayout stackRecords{"party stack records", static_cast<std::int32_t>(partiesEnd),
                                     static_cast<std::int32_t>(partiesEnd) + candidate.Length, {}, {}};
    troops.Sections.insert(troops.Sections.begin(), {stackRecords, candidate.MapEvents});
    return troops;
}

// The head with the accepted walk's troops and sections from the stack records on, its
// stack records placed.
SaveLayout Joined(SaveLayout head, SaveLayout troops, std::size_t partiesEnd) {
    head.Heroes = std::move(troops.Heroes);
    head.TroopHero = std::move(troops.TroopHero);
    head.TroopSlots = std::move(troops.TroopSlots);
    head.FaceKeysCopyPos = troops.FaceKeysCopyPos;
    PlaceStackRecords(head, static_cast<std::int32_t>(partiesEnd));
    for (const StackLayout& stack : head.Stacks()) troops.Sections.front().RecordPos.push_back(stack.RecordPos);
    std::ranges::move(troops.Sections, std::back_inserter(head.Sections));
    head.Exact = true;
    return head;
}

// The troops come after the stack records and tell their length: every possible length
// is tried, and only a walk that ends at the file's end and agrees with its own troops'
// hero flags is accepted. The module decides whether regular troops carry the hero block
// too; the original game's saves do.
// Takes head's parties into the layout it returns.
SaveLayout WalkCandidates(std::string_view bytes, SaveLayout& head, std::size_t partiesEnd, WalkWork& work) {
    std::optional<WalkStop> furthest;
    // A walk that ran out of bytes read the file up to its end, wherever the field it
    // stopped at begins: in a file cut short the right length's walk does, a wrong one
    // stops on bytes that are not its fields.
    const auto note = [&furthest](const WalkStop& stop) {
        if (!furthest || std::pair(stop.ranOut, stop.at) > std::pair(furthest->ranOut, furthest->at)) furthest = stop;
    };
    std::vector<Candidate> candidates;
    for (const std::int32_t length : PossibleStackRecordLengths(head)) {
        if (static_cast<std::size_t>(length) > bytes.size() - partiesEnd) {
            note({partiesEnd, "player party stack records (longer than the rest of the file)", true});
            break;
        }
        try {
            candidates.push_back(WalkMapEvents(bytes, head, partiesEnd, length, work));
        } catch (const WalkStop& stop) {
            note(stop);
        }
    }
    std::vector<SaveLayout> accepted;
    const bool original = head.Version <= 1011;
    for (const bool allHeroBlocks : {original, !original}) {
        // The troops are walked once from each byte the candidates put them at.
        std::map<std::size_t, std::variant<SaveLayout, WalkStop>> walks;
        for (const Candidate& candidate : candidates) {
            auto walked = walks.find(candidate.TroopsAt);
            if (walked == walks.end()) {
                try {
                    walked = walks.emplace(candidate.TroopsAt, WalkTroops(bytes, head, candidate.TroopsAt, allHeroBlocks, work)).first;
                } catch (const WalkStop& stop) {
                    walked = walks.emplace(candidate.TroopsAt, stop).first;
                }
            }
            if (const WalkStop* stop = std::get_if<WalkStop>(&walked->second)) {
                note(*stop);
                continue;
            }
            try {
                accepted.push_back(CandidateLayout(std::get<SaveLayout>(walked->second), head, partiesEnd, candidate));
            } catch (const WalkStop& stop) {
                note(stop);
            }
        }
        if (!accepted.empty()) break;
    }
    if (accepted.size() == 1) return Joined(std::move(head), std::move(accepted.front()), partiesEnd);
    if (accepted.empty()) return NotExact(std::move(head), furthest.value_or(WalkStop{partiesEnd, "player party stack records"}));
    return NotExact(std::move(head), {partiesEnd, "player party stack records (more than one length reads to the end)"});
}

}  // namespace

const HeroTroop* SaveLayout::Hero(std::int32_t troop) const {
    const auto at = std::ranges::lower_bound(Heroes, troop, {}, &HeroTroop::Troop);
    return at != Heroes.end() && at->Troop == troop ? &*at : nullptr;
}

const std::vector<StackLayout>& SaveLayout::Stacks() const {
    static const std::vector<StackLayout> none;
    return Parties.empty() ? none : Parties.front().Stacks;
}

const PartyLayout* SaveLayout::Party(std::int32_t id) const {
    const auto at = std::ranges::find(Parties, id, &PartyLayout::Id);
    return at != Parties.end() ? &*at : nullptr;
}

SaveLayout WalkSave(std::string_view bytes, const Pump& pump, WalkDetail detail) {
    WalkWork work(pump, bytes.size(), detail);
    SaveLayout head;
    std::size_t partiesEnd = 0;
    try {
        Reader r(bytes, 0, work, true);
        if (bytes.substr(0, kMagic.size()) != kMagic) r.Stop("magic (not WRDR)");
        r.Skip(kMagic.size(), "magic");
        head.Version = r.Int("game version");
        Walk walk(r, VersionGates(head.Version));
        walk.GameBlock(head);
        walk.SectionsBeforeParties(head);
        walk.Parties(head);
        walk.CheckPlayerStack(head);
        partiesEnd = r.Pos();
    } catch (const WalkStop& stop) {
        return NotExact(std::move(head), stop);
    }
    try {
        return WalkCandidates(bytes, head, partiesEnd, work);
    } catch (const WalkWorkSpent&) {
        return NotExact(std::move(head), {partiesEnd, "player party stack records (too many possible layouts: their walks read " +
                                               std::to_string(kWalkBytesPerFileByte) + " times the file's size)"});
    }
}

}  // namespace vantorel
