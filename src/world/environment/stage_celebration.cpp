// A new site stage's fireworks: the rockets launched one after another, their bursts heard and flashing the sun.
#include "world/environment/stage_celebration.h"

#include "audio/core/audio_manager.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/light.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "world/weather/weather_effects.h"

#include <cmath>

namespace sitework {

namespace {
// Runs a fireworks show as coroutines on a host behaviour. Start launches one main routine, which
// places the stopped rockets, waits, plays them a few frames apart and then hands them to a
// watcher that polls their particle counts. A rocket's particles appearing or vanishing is what
// triggers the sounds and the sun flash. The rocket objects sit in a shared list, so either the
// routine's end or an early Stop can destroy them. Bind has to come first, since the host is used
// without a check.
constexpr int kRockets = 12;
constexpr int kBigRocketEvery = 5;
constexpr float kLaunchDelay = 4;
constexpr int kFramesBetweenLaunches = 4;
constexpr float kAfterglow = 6;
constexpr float kBurstHeight = 120;
/// The child of a small rocket whose colour is drawn from a pair.
constexpr std::string_view kColouredChild = "Burst";
} // namespace

// The host is kept as a plain pointer, so the owner must outlive the routines started on it.
void StageCelebration::Bind(Behaviour& owner, Ref<Light> sun, Ref<WeatherEffects> effects) {
    host = &owner;
    sunLight = std::move(sun);
    weatherEffects = std::move(effects);
}

void StageCelebration::Start(Vector3 position, float duration) {
    routine = host->StartCoroutine(FireworksRoutine(position, duration));
}

void StageCelebration::Stop() {
    // A routine stopped midway does not reach its own clean-up at the end of FireworksRoutine, so
    // the rockets are destroyed here from the shared list.
    routine.Stop();
    routine = {};
    // The rockets of a celebration cut short go with it: none flies on, seen or heard, where the game is not.
    for (const Ref<GameObject>& rocket : fireworks) {
        if (rocket) {
            Destroy(*rocket);
        }
    }
    fireworks.clear();
}

void StageCelebration::FlashSun(Vector3 direction) {
    // Started apart from `routine`: Stop does not reach it, so a flash under way can still put the
    // sun back.
    host->StartCoroutine(SunFlashRoutine(direction));
}

Routine StageCelebration::SunFlashRoutine(Vector3 direction) {
    if (!sunLight) {
        co_return;
    }
    // Raised before the sun is touched and lowered only after it is restored, so that the time of
    // day does not write over the flash or have its own values undone.
    sunOverride = true;
    Transform& sun = sunLight->GetTransform();
    const Quaternion rotation = sun.Rotation();
    const Color32 color(sunLight->GetColor());
    sun.SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
    sunLight->SetColor(overrideLightColor);
    co_await NextFrame();
    sun.SetRotation(rotation);
    sunLight->SetColor(color.ToColor());
    sunOverride = false;
}

void StageCelebration::PlaySound(bool first, Vector3 position) {
    const Ref<AudioManager> audio = AudioManager::Instance();
    if (!audio || !audio->IsReady()) {
        return;
    }
    const Ref<AudioSource> source = audio->GetPooledSource({}, position);
    AudioSourceSettings& settings = source->settings;
    settings.outputGroup = AudioManager::GetMixerGroup(AudioMixerGroupId::World);
    settings.rolloffMode = AudioRolloffMode::Linear;
    settings.maxDistance = 300;
    settings.spatialBlend = 1;
    // Random pitch and volume keep repeated plays of the same clip from sounding alike.
    settings.pitch = Random::AmbientGenerator().Range(0.9f, 1.1f);
    settings.volume = Random::AmbientGenerator().Range(0.5f, 1.0f);
    settings.reverbZoneMix = 1;
    settings.loop = false;
    source->SetClip(first ? audio->celebrationClipA : audio->celebrationClipB);
    source->Play();
    // The source goes back to the pool once the clip has played out, which relies on `loop` being
    // off.
    audio->ReleaseWhenDone(source);
}

Routine StageCelebration::FireworksRoutine(Vector3 position, float duration) {
    fireworks.clear();
    std::vector<Ref<ParticleSystem>> rockets;
    for (int c = 0; c < kRockets; ++c) {
        const Ref<GameObject> copy = PlaceRocket(c, position);
        if (!copy) {
            Log::Error(*host, "the celebration has no rocket to fire");
            co_return;
        }
        const Ref<ParticleSystem> system = copy->GetComponent<ParticleSystem>();
        // Held back until its turn in the launch loop; PlaceRocket itself does not stop the copy.
        if (system) {
            system->Stop(true);
        }
        fireworks.push_back(copy);
        // Pushed even when null, so the launch loop and WatchBursts test each entry before using
        // it.
        rockets.push_back(system);
    }
    // Taken before the launch delay, so the duration includes the wait and the launches: with 20
    // seconds, the first rocket goes at about 4 and the rockets are stopped at 20.
    const float end = Time::Now() + duration;
    co_await Seconds(kLaunchDelay);
    for (const Ref<ParticleSystem>& rocket : rockets) {
        if (rocket) {
            rocket->Play(true);
        }
        PlaySound(true, position);
        for (int i = 0; i < kFramesBetweenLaunches; ++i) {
            co_await NextFrame();
        }
    }
    // The systems move to the watcher because nothing here needs them again; the objects are
    // destroyed from `fireworks` after the wait.
    const Routine watch = WatchBursts(std::move(rockets), position, end);
    co_await watch;
    for (const Ref<GameObject>& rocket : fireworks) {
        if (rocket) {
            Destroy(*rocket);
        }
    }
    fireworks.clear();
}

Ref<GameObject> StageCelebration::PlaceRocket(int index, Vector3 position) {
    // Of the indices 0 to 11, 0, 5 and 10 are big. Among the small ones, 2, 4, 6 and 8 take the
    // first colour pair and 1, 3, 7, 9 and 11 the second.
    const bool big = index % kBigRocketEvery == 0;
    const Ref<GameObject> prefab =
        weatherEffects ? (big ? weatherEffects->GetBigRocketPrefab() : weatherEffects->GetRocketPrefab())
                       : Ref<GameObject>();
    if (!prefab) {
        return {};
    }
    const Ref<GameObject> copy = Instantiate(prefab);
    if (!big) {
        const std::array<Color, 2>& pair = index % 2 == 0 ? fireworkColorsA : fireworkColorsB;
        if (const Ref<Transform> child = copy->GetTransform().Find(kColouredChild)) {
            if (const Ref<ParticleSystem> burst = child->GetGameObject().GetComponent<ParticleSystem>()) {
                burst->main.startColor = Color::Lerp(pair[0], pair[1], Random::AmbientGenerator().Value());
            }
        }
    }
    const Vector3 at = position + Vector3{static_cast<float>(Random::AmbientGenerator().Range(-10, 10)), 0,
                                          static_cast<float>(Random::AmbientGenerator().Range(-10, 10))};
    const Quaternion turn = Quaternion::Euler(static_cast<float>(Random::AmbientGenerator().Range(-30, 30)),
                                              static_cast<float>(Random::AmbientGenerator().Range(-30, 30)), 0);
    copy->GetTransform().SetPosition(at);
    // The up vector is tilted by at most about 30 degrees and the copy's forward axis turned onto
    // it, so a rocket flies along its forward axis.
    copy->GetTransform().SetRotation(Quaternion::FromToRotation(Vector3::Forward(), turn * Vector3::Up()));
    return copy;
}

Routine StageCelebration::WatchBursts(std::vector<Ref<ParticleSystem>> rockets, Vector3 position, float end) {
    // One flag per rocket, indexed like `rockets`, which holds at most kRockets entries. The flags
    // start false, so a rocket already showing particles on the first pass counts as newly lit.
    std::array<bool, kRockets> bursting{};
    bool running = true;
    const Vector3 burstCentre = position + Vector3{0, kBurstHeight, 0};
    while (Time::Now() < end + kAfterglow) {
        for (std::size_t i = 0; i < rockets.size(); ++i) {
            // A null entry counts as having no particles.
            const bool has = rockets[i] && rockets[i]->ParticleCount() > 0;
            if (has != bursting[i]) {
                if (bursting[i]) {
                    PlaySound(false, position);
                    if (const Ref<Camera> camera = Camera::Main()) {
                        // From the burst to the camera, the way the light travels: a camera 160 to
                        // the side at stage height gives 160 across and 120 down.
                        FlashSun(camera->GetTransform().Position() - burstCentre);
                    }
                } else {
                    PlaySound(true, position);
                }
                bursting[i] = has;
            }
        }
        // Stops the rockets once; the loop then runs on through the afterglow, so particles dying
        // out are still noticed.
        if (Time::Now() > end && running) {
            for (const Ref<ParticleSystem>& rocket : rockets) {
                if (rocket) {
                    rocket->Stop(true);
                }
            }
            running = false;
        }
        co_await NextFrame();
    }
}

} // namespace sitework
