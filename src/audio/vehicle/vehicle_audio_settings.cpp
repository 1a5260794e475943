// The tuning of a wheeled machine's sounds, one record for each group of them; the clips and loops of each group.
#include "audio/vehicle/vehicle_audio_settings.h"

#include "audio/core/audio_source_handle.h"
#include "audio/machine/engine_sound.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Each entry pairs a text name with a member pointer. The compiler checks the pointer, so removing
// or renaming a member stops the build here, but it doesn't check the text: a misspelt or repeated
// name still compiles. A new setting needs a line here as well as its member in the struct, or the
// table won't know it. lastEventTime and eventEnabled have no entry, so nothing reaches them
// through this table and they begin with the values given in the header.
void EngineAudioSettings::DescribeFields(FieldTable<EngineAudioSettings>& fields) {
    fields.Add("disableEngineAudio", &EngineAudioSettings::disableEngineAudio);
    fields.Add("engineSound", &EngineAudioSettings::engineSound);
    // These bounds are independent numbers, and nothing here keeps idleRpm below maxRpm. Whoever
    // changes one has to check the pair.
    fields.Add("idleRpm", &EngineAudioSettings::idleRpm);
    fields.Add("maxRpm", &EngineAudioSettings::maxRpm);
    fields.Add("maxLoad", &EngineAudioSettings::maxLoad);
    // An entry of its own, apart from maxRpm. Both begin at 2200, so raising maxRpm to 2600, say,
    // leaves the reverse figure at 2200 until it is changed too.
    fields.Add("reverseMaxRpm", &EngineAudioSettings::reverseMaxRpm);
    fields.Add("startClip", &EngineAudioSettings::startClip);
    fields.Add("shiftUpClip", &EngineAudioSettings::shiftUpClip);
    fields.Add("shiftDownClip", &EngineAudioSettings::shiftDownClip);
    fields.Add("loadSmoothing", &EngineAudioSettings::loadSmoothing);
    fields.Add("shiftVolume", &EngineAudioSettings::shiftVolume);
    fields.Add("reverseBeeper", &EngineAudioSettings::reverseBeeper);
    fields.Add("reverseBeeperVolume", &EngineAudioSettings::reverseBeeperVolume);
    fields.Add("eventClip", &EngineAudioSettings::eventClip);
    fields.Add("eventVolume", &EngineAudioSettings::eventVolume);
    // The settings header only declares Transform, AudioSourceHandle and EngineSound. Their own
    // headers are included at the top of this file, so that the table code works with complete
    // types when it handles the Ref members.
    fields.Add("eventSource", &EngineAudioSettings::eventSource);
}

// backgroundLevel has no entry because it is a value that moves while the machine runs, not
// tuning. It begins at 0 with each new record, whatever the table sets in the others.
void TurboAudioSettings::DescribeFields(FieldTable<TurboAudioSettings>& fields) {
    fields.Add("loop", &TurboAudioSettings::loop);
    fields.Add("minRpm", &TurboAudioSettings::minRpm);
    // The engine record also has an entry called maxRpm. The two don't meet, because each record
    // describes itself to a FieldTable of its own type; a name has to be distinct only among the
    // entries of one record.
    fields.Add("maxRpm", &TurboAudioSettings::maxRpm);
    fields.Add("minPitch", &TurboAudioSettings::minPitch);
    fields.Add("maxPitch", &TurboAudioSettings::maxPitch);
    fields.Add("maxVolume", &TurboAudioSettings::maxVolume);
    fields.Add("backgroundLoop", &TurboAudioSettings::backgroundLoop);
    fields.Add("backgroundVolume", &TurboAudioSettings::backgroundVolume);
    fields.Add("smoothing", &TurboAudioSettings::smoothing);
}

// lastGravelTime and gravelRate are left out: they are running values that sit beside the tuning
// and begin at 0. The order of the entries differs from the order of the members in places, for
// example knockPitchRandom comes before skidSmoothing here but the start values come later, so
// compare by name when checking that a member is listed.
void TireAudioSettings::DescribeFields(FieldTable<TireAudioSettings>& fields) {
    fields.Add("rollingSoundsEnabled", &TireAudioSettings::rollingSoundsEnabled);
    fields.Add("skidLoop", &TireAudioSettings::skidLoop);
    fields.Add("skidSlipMin", &TireAudioSettings::skidSlipMin);
    fields.Add("skidSlipMax", &TireAudioSettings::skidSlipMax);
    fields.Add("skidPitchMin", &TireAudioSettings::skidPitchMin);
    fields.Add("skidPitchMax", &TireAudioSettings::skidPitchMax);
    fields.Add("skidVolume", &TireAudioSettings::skidVolume);
    fields.Add("skidVolumeScale", &TireAudioSettings::skidVolumeScale);
    fields.Add("offroadLoop", &TireAudioSettings::offroadLoop);
    fields.Add("offroadMid", &TireAudioSettings::offroadMid);
    fields.Add("offroadMax", &TireAudioSettings::offroadMax);
    fields.Add("offroadPitchMid", &TireAudioSettings::offroadPitchMid);
    fields.Add("offroadPitchMax", &TireAudioSettings::offroadPitchMax);
    fields.Add("offroadVolumeMid", &TireAudioSettings::offroadVolumeMid);
    fields.Add("offroadVolumeMax", &TireAudioSettings::offroadVolumeMax);
    fields.Add("knockClip", &TireAudioSettings::knockClip);
    fields.Add("knockThreshold", &TireAudioSettings::knockThreshold);
    fields.Add("knockMax", &TireAudioSettings::knockMax);
    fields.Add("knockVolumeMin", &TireAudioSettings::knockVolumeMin);
    fields.Add("knockVolumeMax", &TireAudioSettings::knockVolumeMax);
    fields.Add("knockPitchRandom", &TireAudioSettings::knockPitchRandom);
    fields.Add("skidSmoothing", &TireAudioSettings::skidSmoothing);
    fields.Add("offroadSmoothing", &TireAudioSettings::offroadSmoothing);
    fields.Add("offroadStart", &TireAudioSettings::offroadStart);
    fields.Add("rollingLoop", &TireAudioSettings::rollingLoop);
    fields.Add("rollingStart", &TireAudioSettings::rollingStart);
    fields.Add("rollingVolumeMid", &TireAudioSettings::rollingVolumeMid);
    fields.Add("rollingVolumeMax", &TireAudioSettings::rollingVolumeMax);
    fields.Add("rollingPitch", &TireAudioSettings::rollingPitch);
    fields.Add("rollingPitchMax", &TireAudioSettings::rollingPitchMax);
    // This entry covers a whole list of clips, not a single one as knockClip does. The list is
    // empty by default, so code that picks from it has to allow for a size of zero.
    fields.Add("gravelClips", &TireAudioSettings::gravelClips);
    fields.Add("gravelVolumeMin", &TireAudioSettings::gravelVolumeMin);
    fields.Add("gravelVolumeMax", &TireAudioSettings::gravelVolumeMax);
    fields.Add("gravelPitchMin", &TireAudioSettings::gravelPitchMin);
    fields.Add("gravelPitchMax", &TireAudioSettings::gravelPitchMax);
    fields.Add("gravelRateFactor", &TireAudioSettings::gravelRateFactor);
    fields.Add("gravelMinSpeed", &TireAudioSettings::gravelMinSpeed);
    fields.Add("rollingMaxSpeed", &TireAudioSettings::rollingMaxSpeed);
}

// Every member of this record has an entry, as it holds tuning alone. The three clip lists are
// separate entries and may differ in length, so an index drawn for one of them is not valid for
// another.
void ImpactAudioSettings::DescribeFields(FieldTable<ImpactAudioSettings>& fields) {
    fields.Add("softClips", &ImpactAudioSettings::softClips);
    fields.Add("mediumClips", &ImpactAudioSettings::mediumClips);
    fields.Add("hardClips", &ImpactAudioSettings::hardClips);
    fields.Add("mixerGroup", &ImpactAudioSettings::mixerGroup);
    fields.Add("minSpeed", &ImpactAudioSettings::minSpeed);
    fields.Add("maxSpeed", &ImpactAudioSettings::maxSpeed);
    fields.Add("pitchMin", &ImpactAudioSettings::pitchMin);
    fields.Add("pitchMax", &ImpactAudioSettings::pitchMax);
    fields.Add("pitchRandom", &ImpactAudioSettings::pitchRandom);
    fields.Add("volumeMin", &ImpactAudioSettings::volumeMin);
    fields.Add("volumeMax", &ImpactAudioSettings::volumeMax);
    fields.Add("volumeRandom", &ImpactAudioSettings::volumeRandom);
}

// All members are listed here too. The time of the last scrape is kept by VehicleAudio and not in
// this record, so the table deals with tuning only.
void BodyDragAudioSettings::DescribeFields(FieldTable<BodyDragAudioSettings>& fields) {
    fields.Add("hardLoop", &BodyDragAudioSettings::hardLoop);
    fields.Add("softLoop", &BodyDragAudioSettings::softLoop);
    // Short names such as mid, max and start carry meaning only inside this record. They stay
    // distinct from offroadMid and the like because the tyre record has a table of its own.
    fields.Add("mid", &BodyDragAudioSettings::mid);
    fields.Add("max", &BodyDragAudioSettings::max);
    fields.Add("pitchMid", &BodyDragAudioSettings::pitchMid);
    fields.Add("pitchMax", &BodyDragAudioSettings::pitchMax);
    fields.Add("volumeMid", &BodyDragAudioSettings::volumeMid);
    fields.Add("volumeMax", &BodyDragAudioSettings::volumeMax);
    fields.Add("scrapeClip", &BodyDragAudioSettings::scrapeClip);
    fields.Add("scrapeChance", &BodyDragAudioSettings::scrapeChance);
    fields.Add("scrapeMinSpeed", &BodyDragAudioSettings::scrapeMinSpeed);
    fields.Add("scrapeInterval", &BodyDragAudioSettings::scrapeInterval);
    fields.Add("scrapePitchMin", &BodyDragAudioSettings::scrapePitchMin);
    fields.Add("scrapePitchMax", &BodyDragAudioSettings::scrapePitchMax);
    fields.Add("scrapeVolumeMin", &BodyDragAudioSettings::scrapeVolumeMin);
    fields.Add("scrapeVolumeMax", &BodyDragAudioSettings::scrapeVolumeMax);
    fields.Add("start", &BodyDragAudioSettings::start);
}

// The whole record is listed. The two speeds, the two pitches and the single volume are
// independent entries, so a change to the speed band doesn't move the pitches.
void WindAudioSettings::DescribeFields(FieldTable<WindAudioSettings>& fields) {
    fields.Add("loop", &WindAudioSettings::loop);
    fields.Add("minSpeed", &WindAudioSettings::minSpeed);
    fields.Add("maxSpeed", &WindAudioSettings::maxSpeed);
    fields.Add("minPitch", &WindAudioSettings::minPitch);
    fields.Add("maxPitch", &WindAudioSettings::maxPitch);
    fields.Add("maxVolume", &WindAudioSettings::maxVolume);
}

// downhillEnabled has no entry, so it keeps its initial false until code writes to it; filling in
// the downhill loop and its numbers through this table doesn't change the flag.
void BrakeAudioSettings::DescribeFields(FieldTable<BrakeAudioSettings>& fields) {
    fields.Add("loop", &BrakeAudioSettings::loop);
    fields.Add("volumeScale", &BrakeAudioSettings::volumeScale);
    fields.Add("handbrakeWeight", &BrakeAudioSettings::handbrakeWeight);
    fields.Add("downhillLoop", &BrakeAudioSettings::downhillLoop);
    fields.Add("downhillPitchMin", &BrakeAudioSettings::downhillPitchMin);
    fields.Add("downhillPitchMax", &BrakeAudioSettings::downhillPitchMax);
    fields.Add("downhillVolumeScale", &BrakeAudioSettings::downhillVolumeScale);
}

} // namespace sitework
