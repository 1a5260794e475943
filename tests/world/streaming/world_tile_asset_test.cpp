/*
 * Puts tile content through its binary form, compares near copies of it, and turns effect
 * placements into effects and back. Sample builds a tile with its lists filled, and the
 * comparisons change or clear one part of such a tile, so that the outcome hangs on that part. The
 * lists are optional, and a list that is unset, one that is set but empty and one with entries are
 * three different states here. The version test also relies on the order in which the lists are
 * written, newest last.
 */
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "world/streaming/command_buffer_effect.h"
#include "world/streaming/world_tile_asset.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

EffectPlacement Placement(float x) {
    EffectPlacement placement;
    placement.tileX = 1;
    placement.tileZ = -2;
    placement.position = {x, 33, -250};
    placement.resourceId = 991;
    placement.assetId = 1;
    return placement;
}

WorldTileAsset Sample() {
    WorldTileAsset asset;
    asset.label = "town 1 -2";
    asset.effects = std::vector{Placement(180)};
    asset.colliderRecords =
        std::vector{ColliderProxyRecord({160, 32, -240}, Quaternion::Euler(0, 90, 0), {0, 2.8f, 0}, {8, 5.6f, 10})};
    KindMarkerRecord lamp;
    lamp.kind = 9;
    lamp.position = {170, 32, -229};
    asset.pooledProps = std::vector{lamp};
    asset.ambience = AmbienceNames{"town_day", "town_night"};
    AmbientEmitterSettings birds;
    birds.clipPath = "audio/ambience/birds";
    birds.position = {175, 34, -240};
    birds.dayPhaseMask = 1;
    asset.soundEmitters = std::vector{birds};
    asset.pooledEffects = std::vector{EffectObjectRecord{.kind = 4, .position = {168, 41.5f, -236}}};
    CulledRendererSet set;
    set.tile = {1, -2};
    set.Add(set.scenery, {.bounds = Bounds({190, 36, -230}, {60, 9, 40}), .id = 991});
    set.Add(set.ground, {.bounds = Bounds({225, 32, -225}, {150, 2, 150}), .id = 992});
    asset.renderSet = set;
    asset.cameraBlocks = std::vector{CameraBlock{
        .base = {160, 37.6f, -240}, .yaw = 90, .height = 3, .bottomHalf = {4.5f, 5.3f}, .topHalf = {0, 5.3f}}};
    return asset;
}

TEST(WorldTileAssetTest, ANewAssetHoldsNothing) {
    WorldTileAsset asset;
    EXPECT_EQ(asset.kind, WorldTileAsset::kContent);
    EXPECT_TRUE(asset.label.empty());
    EXPECT_FALSE(asset.HasEffects() || asset.HasColliderRecords() || asset.HasPooledProps() ||
                 asset.HasPooledEffects() || asset.HasRenderSet() || asset.HasSoundEmitters() ||
                 asset.HasCameraBlocks());
    asset.renderSet.emplace();
    asset.renderSet->ground.push_back({});
    EXPECT_TRUE(asset.HasRenderSet()) << "a set with ground renderers only";
    // The optional now holds a list of no entries: HasEffects asks for entries, while GetEffects
    // still returns a set optional.
    asset.effects.emplace();
    EXPECT_FALSE(asset.HasEffects()) << "an empty list is no content";
    EXPECT_TRUE(asset.GetEffects().has_value());
}

TEST(WorldTileAssetTest, SurvivesItsFileAndRejectsDamage) {
    const WorldTileAsset original = Sample();
    const Bytes bytes = original.ToBytes();
    const WorldTileAsset read = WorldTileAsset::FromBytes(bytes);
    // ContentEquals leaves the label out, so the label needs a check of its own.
    EXPECT_EQ(read.label, original.label);
    EXPECT_TRUE(read.ContentEquals(&original));
    EXPECT_EQ(read.colliderRecords->front().tileX, 0) << "the cell of a stored record is set by its loader";
    ASSERT_TRUE(read.HasSoundEmitters());
    EXPECT_EQ(read.GetSoundEmitters()->front().clipPath, "audio/ambience/birds");
    ASSERT_TRUE(read.HasPooledEffects() && read.HasRenderSet());
    EXPECT_TRUE(read.GetPooledEffects()->front().Equals(original.pooledEffects->front()));
    EXPECT_TRUE(read.GetRenderSet()->Equals(&*original.renderSet));
    // The ground spans 225 plus or minus 75, so 150 to 300 in x, and the scenery's 190 plus or
    // minus 30 lies inside that.
    EXPECT_EQ(read.GetRenderSet()->bounds.Min().x, 150) << "the set's bounds hold both renderers";
    EXPECT_EQ(read.GetRenderSet()->bounds.Max().x, 300);
    ASSERT_TRUE(read.GetRenderSet()->Find(992));
    EXPECT_EQ(read.GetRenderSet()->Find(992)->bounds.center.x, 225);
    EXPECT_FALSE(read.GetRenderSet()->Find(7));
    ASSERT_TRUE(read.HasCameraBlocks());
    EXPECT_TRUE(read.cameraBlocks->front().Equals(original.cameraBlocks->front()));

    // The camera blocks are written last, so losing three bytes breaks off inside them, after the
    // earlier lists.
    Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() - 3));
    EXPECT_THROW(WorldTileAsset::FromBytes(cut), FormatError);
    Bytes foreign = bytes;
    foreign[0] = 'X';
    EXPECT_THROW(WorldTileAsset::FromBytes(foreign), FormatError);
}

TEST(WorldTileAssetTest, AFileOfAnEarlierVersionStillReads) {
    // Each version ended where the next one's lists begin: without the flags of the lists it did not have.
    const struct {
        std::uint8_t version;
        bool renderSet; ///< Whether that version had the pooled effects and the renderers.
        std::size_t missingFlags;
    } versions[] = {{4, false, 3}, {5, true, 1}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.version);
        WorldTileAsset older = Sample();
        // A list the older version lacked must be unset before writing, so that nothing but its
        // flag byte is left at the end to cut off.
        if (!v.renderSet) {
            older.pooledEffects.reset();
            older.renderSet.reset();
        }
        older.cameraBlocks.reset();
        Bytes bytes = older.ToBytes();
        // An unset list takes one byte, its flag. Version 4 loses three, for pooled effects,
        // render set and camera blocks; version 5 loses one, for camera blocks.
        bytes.resize(bytes.size() - v.missingFlags);
        // Byte 4 holds the version, which tells the reader where to stop; with the current number
        // it would look for the flags cut off above.
        bytes[4] = v.version;
        const WorldTileAsset read = WorldTileAsset::FromBytes(bytes);
        EXPECT_TRUE(read.ContentEquals(&older));
        EXPECT_TRUE(read.HasSoundEmitters());
        // ContentEquals passes over a list that one side lacks, so the presence of the lists is
        // checked separately.
        EXPECT_EQ(read.GetPooledEffects().has_value(), v.renderSet);
        EXPECT_EQ(read.GetRenderSet().has_value(), v.renderSet);
        EXPECT_FALSE(read.cameraBlocks.has_value());
    }
}

TEST(WorldTileAssetTest, ComparesWhatBothSidesHave) {
    const WorldTileAsset a = Sample();
    WorldTileAsset b = Sample();
    b.label = "another name";
    EXPECT_TRUE(a.ContentEquals(&b));
    b.effects.reset();
    EXPECT_TRUE(a.ContentEquals(&b)) << "a list on one side only is no difference";
    // The first entry equals the only one in a, so the length makes the difference.
    b.effects = std::vector{Placement(180), Placement(190)};
    EXPECT_FALSE(a.ContentEquals(&b));
    // Assigning a new sample undoes the earlier change, or the next comparison could fail for the
    // old reason.
    b = Sample();
    b.soundEmitters->front().volume = 0.5f;
    EXPECT_FALSE(a.ContentEquals(&b)) << "sound emitters compare by value";
    b = Sample();
    b.pooledEffects->front().kind = 5;
    EXPECT_FALSE(a.ContentEquals(&b)) << "pooled effects compare by value";
    b = Sample();
    b.renderSet->scenery.front().matrix = Matrix4x4::Translate({1, 0, 0});
    EXPECT_FALSE(a.ContentEquals(&b)) << "so do the renderers";
    // The set that just caused the difference is dropped, and with it gone on one side the tiles
    // match again.
    b.renderSet.reset();
    EXPECT_TRUE(a.ContentEquals(&b));
    b = Sample();
    b.cameraBlocks->front().topHalf = {1, 5.3f};
    EXPECT_FALSE(a.ContentEquals(&b)) << "and the camera's blocks";
    b = Sample();
    b.kind = WorldTileAsset::kSite;
    EXPECT_FALSE(a.ContentEquals(&b));
    EXPECT_FALSE(a.ContentEquals(nullptr));
}

TEST(EffectPlacementTest, PositionsMatchWithinTheEngineTolerance) {
    const EffectPlacement placement = Placement(0.5f);
    // Near 0.5 neighbouring floats lie about 6e-8 apart, so 1e-6 is a real difference and the
    // match comes from the tolerance, not from rounding.
    const EffectPlacement nearly = Placement(0.5f + 1e-6f);
    const EffectPlacement apart = Placement(0.5f + 1e-4f);
    EXPECT_TRUE(placement.Equals(&nearly));
    EXPECT_FALSE(placement.Equals(&apart));
    EXPECT_FALSE(placement.Equals(nullptr));
}

TEST(EffectPlacementTest, BecomesAnEffectThatKnowsNothingWithoutAStreamer) {
    const std::shared_ptr<CommandBufferEffect> effect = Placement(180).ToEffect();
    EXPECT_EQ(effect->GetCell(), IntPoint(1, -2));
    EXPECT_EQ(effect->cellKey, IntPoint(1, -2));
    EXPECT_EQ(effect->assetId, 991) << "the placement's resource is the effect's mesh";
    EXPECT_EQ(effect->kind, 1) << "the placement's asset is the effect's kind";
    EXPECT_FALSE(effect->assetKnown);
    EXPECT_EQ(effect->cameraEvent, 10);
    EXPECT_EQ(EffectPlacement(*effect).position, Placement(180).position);
}

TEST(CommandBufferEffectTest, ItsBinaryFormKeepsCellOwnerMeshAndKind) {
    CommandBufferEffect effect;
    effect.cellX = 3;
    effect.cellY = 4;
    effect.owner = "site";
    effect.centre = {1, 2, 3};
    effect.assetId = 77;
    effect.kind = 5;
    BinaryWriter writer;
    effect.Write(writer);
    BinaryReader reader(writer.Written());
    const std::shared_ptr<CommandBufferEffect> read = CommandBufferEffect::Read(reader);
    // The test sets only cellX and cellY, so the key of the effect read back comes from those two.
    EXPECT_EQ(read->cellKey, IntPoint(3, 4));
    EXPECT_EQ(read->owner, "site");
    EXPECT_EQ(read->assetId, 77);
    EXPECT_EQ(read->kind, 5);
    EXPECT_FALSE(read->IsCellMeshKind());
}

} // namespace
} // namespace sitework
