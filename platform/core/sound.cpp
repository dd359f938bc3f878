/*
 * SoundOutput opens an OpenAL device and context, either a real device or a loopback one that
 * mixes into a caller's buffer on request, and remembers the wave lists attached to it so that
 * stop() frees their buffers before the context goes. WaveEntry decodes one sound record into mono
 * 16-bit samples when it is made, creates its OpenAL buffer in prepare() and plays by starting one
 * of its sources ("copies"). It adds copies up to its limit and otherwise restarts one already
 * playing. WaveList holds the entries of a collection, gives them all one shared hook object, and
 * prepares them for an output after that output has started; release() undoes it.
 */
#include "platform/core/sound.h"

#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/core/sounddecode.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>

// ---- SoundOutput -------------------------------------------------------------------------

SoundOutput::~SoundOutput()
{
    // Stopping releases every attached list's buffers and sources before the context is destroyed.
    stop();
}

void SoundOutput::start()
{
    if (isStarted())
        return;
    ALCdevice *device = alcOpenDevice(nullptr);
    if (!device)
        throw Error(QStringLiteral("Cannot start sound output: no sound device could be opened"));
    ALCcontext *context = alcCreateContext(device, nullptr);
    // A context that exists but cannot be made current is destroyed and the device closed; device_
    // and context_ are set only once every step has succeeded.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        throw Error(
            QStringLiteral("Cannot start sound output: the sound device refused a context"));
    }
    // Sources are placed only to pan them: no distance attenuation.
    alDistanceModel(AL_NONE);
    device_ = device;
    context_ = context;
}

void SoundOutput::startLoopback(int sampleRate)
{
    if (isStarted())
        return;
    // The loopback functions are looked up through alcGetProcAddress, and a null pointer for
    // either is treated as failure below.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        throw Error(QStringLiteral("Cannot mix sound: OpenAL has no loopback device"));
    const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice *device = open ? open(nullptr) : nullptr;
    if (!device)
        throw Error(QStringLiteral("Cannot mix sound: the loopback device did not open"));
    // The format is checked before a context is made, and the attributes below ask for exactly
    // this format and rate.
    if (!supported || !supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        throw Error(QStringLiteral("Cannot mix sound: %1 Hz 16-bit stereo is not supported")
                        .arg(sampleRate));
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext *context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        throw Error(QStringLiteral("Cannot mix sound: the loopback device refused a context"));
    }
    alDistanceModel(AL_NONE);
    device_ = device;
    context_ = context;
    loopback_ = true;
    sampleRate_ = sampleRate;
}

void SoundOutput::render(qint16 *samples, int frames)
{
    // Looked up once, on the first call in the process.
    static const auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Without a loopback device the buffer is filled with silence: 2 * frames values, since each
    // stereo frame holds two samples; zero or negative frames write nothing.
    if (!loopback_ || !renderSamples || frames <= 0) {
        std::fill(samples, samples + 2 * std::max(frames, 0), qint16(0));
        return;
    }
    renderSamples(static_cast<ALCdevice *>(device_), samples, frames);
}

void SoundOutput::setPaused(bool paused)
{
    // Pausing applies only to a real device with ALC_SOFT_pause_device; in every other case the
    // call does nothing.
    if (!isStarted() || loopback_ ||
        !alcIsExtensionPresent(static_cast<ALCdevice *>(device_), "ALC_SOFT_pause_device"))
        return;
    const char *name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    if (const auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
            alcGetProcAddress(static_cast<ALCdevice *>(device_), name)))
        call(static_cast<ALCdevice *>(device_));
}

void SoundOutput::stop()
{
    if (!isStarted())
        return;
    // release() detaches the list, so work on a copy.
    const std::vector<WaveList *> lists = lists_;
    for (WaveList *list : lists)
        list->release();
    lists_.clear();
    // The context stops being current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext *>(context_));
    alcCloseDevice(static_cast<ALCdevice *>(device_));
    context_ = nullptr;
    device_ = nullptr;
    // Reset so that start() or startLoopback() can run again.
    loopback_ = false;
    sampleRate_ = 0;
}

void SoundOutput::attach(WaveList *list)
{
    // A list attached twice is kept once.
    if (std::find(lists_.begin(), lists_.end(), list) == lists_.end())
        lists_.push_back(list);
}

void SoundOutput::detach(WaveList *list)
{
    // Detaching a list that is not attached does nothing.
    lists_.erase(std::remove(lists_.begin(), lists_.end(), list), lists_.end());
}

// ---- WaveEntry ---------------------------------------------------------------------------

WaveEntry::WaveEntry(const SoundRecord &record)
    : name_(record.name), volume_(std::clamp(record.volume, 0, 100)),
      pan_(std::clamp(record.pan, -100, 100)), frequency_(std::max(record.frequency, 0)),
      looped_(record.looped), maxPlaying_(std::max(record.maxPlaying, 0))
{
    // Decoding throws Error on a bad record, so no entry is made; volume, pan, frequency and
    // maxPlaying were clamped above.
    DecodedSound sound = decodeSound(record.data, QStringLiteral("Wave '%1'").arg(name_));
    sampleRate_ = sound.sampleRate;
    samples_ = std::move(sound.samples);
}

WaveEntry::~WaveEntry()
{
    release();
}

void WaveEntry::prepare()
{
    // Preparing again does nothing; a context must be current.
    if (buffer_)
        return;
    // Clears any pending error so the check below sees only alGenBuffers's.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        throw Error(QStringLiteral("Wave '%1': no sound buffer could be created").arg(name_));
    // The size is in bytes: 1000 samples give 2000.
    alBufferData(buffer, AL_FORMAT_MONO16, samples_.data(),
                 ALsizei(samples_.size() * sizeof(qint16)), sampleRate_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        throw Error(QStringLiteral("Wave '%1': the sound buffer could not be filled").arg(name_));
    }
    buffer_ = buffer;
}

void WaveEntry::release()
{
    // An entry without a buffer has no sources either, since play() adds copies only when a buffer
    // exists.
    if (!buffer_)
        return;
    for (ALuint source : sources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    sources_.clear();
    startSerials_.clear();
    ALuint buffer = buffer_;
    alDeleteBuffers(1, &buffer);
    buffer_ = 0;
}

bool WaveEntry::copyPlaying(int index) const
{
    if (index < 0 || index >= copies())
        return false;
    // If the query fails, the copy counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[size_t(index)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int WaveEntry::playingCount() const
{
    int n = 0;
    for (int i = 0; i < copies(); ++i)
        n += copyPlaying(i) ? 1 : 0;
    return n;
}

quint64 WaveEntry::copyStartSerial(int index) const
{
    // A copy never started, and any index out of range, read as 0.
    return index >= 0 && index < copies() ? startSerials_[size_t(index)] : 0;
}

void WaveEntry::play()
{
    // The hook runs before the buffer check, so it sees every play request, even for an unprepared
    // or silenced entry.
    if (hook_ && hook_->play)
        hook_->play(name_);
    if (!buffer_ || (hook_ && hook_->silent))
        return;

    auto addCopy = [this]() {
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        // The device has a fixed number of sources; when they run out the oldest copy is reused.
        if (alGetError() != AL_NO_ERROR)
            return false;
        alSourcei(source, AL_BUFFER, ALint(buffer_));
        sources_.push_back(source);
        startSerials_.push_back(0);
        return true;
    };

    // A looped wave keeps a single copy: playing it again restarts that copy.
    if (looped_) {
        if (sources_.empty() && !addCopy())
            return;
        startSource(0);
        return;
    }
    // A copy that has stopped is reused before a new one is made.
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (!copyPlaying(int(i))) {
            startSource(i);
            return;
        }
    }
    // maxPlaying 0 sets no limit. With maxPlaying 2 and two copies playing, no copy is added and
    // the rotation below restarts one.
    if ((maxPlaying_ == 0 || copies() < maxPlaying_) && addCopy()) {
        startSource(sources_.size() - 1);
        return;
    }
    // Reached when addCopy failed and there is no copy to take over.
    if (sources_.empty())
        return;
    // The oldest copy restarts and becomes the newest.
    std::rotate(sources_.begin(), sources_.begin() + 1, sources_.end());
    // The serials rotate with the sources so each index still pairs a source with its serial.
    std::rotate(startSerials_.begin(), startSerials_.begin() + 1, startSerials_.end());
    startSource(sources_.size() - 1);
}

void WaveEntry::startSource(std::size_t index)
{
    const ALuint source = sources_[index];
    // Stopping and rewinding makes a copy that is still playing start again from its first sample.
    alSourceStop(source);
    alSourceRewind(source);
    alSourcef(source, AL_GAIN, float(volume_) / 100.0f);
    // Pan places the mono source on a half circle in front of the listener.
    const float x = float(pan_) / 100.0f;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // The position is relative to the listener. Pan 60 gives x 0.6 and z -0.8, and pan 0 gives (0,
    // 0, -1): always at distance 1.
    alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
    // frequency 22050 on samples at 11025 Hz gives pitch 2; frequency 0 plays at the samples' own
    // rate.
    const float pitch = frequency_ > 0 ? float(frequency_) / float(sampleRate_) : 1.0f;
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.01f, 16.0f));
    alSourcei(source, AL_LOOPING, looped_ ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    // Each start takes the next serial, so a later start has a larger serial than an earlier one.
    startSerials_[index] = nextSerial_++;
}

void WaveEntry::stop()
{
    if (hook_ && hook_->stop)
        hook_->stop(name_);
    // Every copy is stopped, and all sources are kept for later plays.
    if (!buffer_)
        return;
    for (ALuint source : sources_)
        alSourceStop(source);
}

// ---- WaveList ----------------------------------------------------------------------------

WaveList::WaveList() : hook_(std::make_shared<WaveEntry::Hooks>()) {}

WaveList::~WaveList()
{
    release();
}

void WaveList::loadFromFile(const QString &path)
{
    // Read, decode and (when the list plays) prepare everything before the list changes.
    std::vector<WavePtr> loaded;
    QByteArray fingerprint;
    // A bare name is looked for in the user's and default folders too, and errors name the path
    // found.
    const QString file = locateFile(path);
    for (const SoundRecord &r : readSoundCollection(file, &fingerprint)) {
        try {
            loaded.push_back(std::make_shared<WaveEntry>(r));
        } catch (const Error &e) {
            // The decoding error is reported with the collection's file.
            throw Error(QStringLiteral("Cannot read collection '%1': %2").arg(file, e.text()));
        }
        loaded.back()->setPlayHook(hook_);
        // Entries are prepared only while the list is attached to an output.
        if (output_)
            loaded.back()->prepare();
    }
    // The old entries are released only once everything is loaded, so a failing collection leaves
    // the list as it was.
    for (const WavePtr &e : entries_)
        e->release();
    entries_.swap(loaded);
    fingerprint_ = fingerprint;
}

void WaveList::setEntries(std::vector<WavePtr> entries)
{
    for (const WavePtr &e : entries) {
        e->setPlayHook(hook_);
        if (output_ && !e->isPrepared())
            e->prepare();
    }
    // Entries in both the old and new vectors stay prepared.
    for (const WavePtr &e : entries_)
        if (std::find(entries.begin(), entries.end(), e) == entries.end())
            e->release();
    entries_.swap(entries);
    // Entries given directly come from no file, so they have no fingerprint.
    fingerprint_.clear();
}

WavePtr WaveList::tryFind(const QString &name) const
{
    if (name.isEmpty())
        return nullptr; // the empty name names nothing
    for (const WavePtr &e : entries_)
        if (e->name().compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

WavePtr WaveList::find(const QString &name) const
{
    if (WavePtr e = tryFind(name))
        return e;
    throw Error(QStringLiteral("Wave '%1' not found").arg(name));
}

void WaveList::play(const QString &name)
{
    find(name)->play();
}

void WaveList::stop(const QString &name)
{
    find(name)->stop();
}

void WaveList::prepare(SoundOutput &output)
{
    // An output that has not started is ignored, and preparing again for the same output does
    // nothing; a different output first releases everything from the old one.
    if (!output.isStarted() || output_ == &output)
        return;
    release();
    output_ = &output;
    output.attach(this);
    try {
        for (const WavePtr &e : entries_)
            e->prepare();
    } catch (const Error &) {
        // When an entry fails, entries already prepared are freed and the list detached before the
        // error goes on.
        release();
        throw;
    }
}

void WaveList::release()
{
    for (const WavePtr &e : entries_)
        e->release();
    if (output_)
        output_->detach(this);
    output_ = nullptr;
}
