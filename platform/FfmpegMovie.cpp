// A movie file demuxed and decoded on the caller's thread, a little at a
// time: each Advance decodes the pictures due by then and keeps the sound
// queued a short way ahead, resampled to the mixer's 44100 Hz stereo; the
// mixer's thread only takes samples from that queue. One decoding thread
// per stream, so a run decodes the same way every time.
#include "platform/FfmpegMovie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

namespace fbw {

namespace {

// Sound decoded ahead of the movie clock, so the mixer never runs dry
// between two steps of the caller.
constexpr int64_t AudioLeadMs = 300;
// How long a movie whose sound is no longer taken still waits for it.
constexpr int64_t AudioGraceMs = 1000;

struct StreamDecoder {
  AVCodecContext *Ctx = nullptr;
  int Index = -1;
  AVRational TimeBase{0, 1};
  int64_t Start = 0;
  std::deque<AVPacket *> Packets;
  bool Flushed = false; // the end of the stream was told to the decoder
  bool Done = false;    // no frame will come any more

  StreamDecoder() = default;
  StreamDecoder(const StreamDecoder &) = delete;
  StreamDecoder &operator=(const StreamDecoder &) = delete;
  ~StreamDecoder() { Close(); }
  void Close() {
    for (AVPacket *P : Packets)
      av_packet_free(&P);
    Packets.clear();
    avcodec_free_context(&Ctx);
    Index = -1;
  }

  bool Open(AVFormatContext *Fmt, AVMediaType Type) {
    const AVCodec *Codec = nullptr;
    int I = av_find_best_stream(Fmt, Type, -1, -1, &Codec, 0);
    if (I < 0 || !Codec)
      return false;
    AVStream *S = Fmt->streams[I];
    Ctx = avcodec_alloc_context3(Codec);
    if (!Ctx)
      return false;
    Ctx->thread_count = 1;
    if (avcodec_parameters_to_context(Ctx, S->codecpar) < 0 || avcodec_open2(Ctx, Codec, nullptr) < 0) {
      avcodec_free_context(&Ctx);
      return false;
    }
    Index = I;
    TimeBase = S->time_base;
    Start = S->start_time == AV_NOPTS_VALUE ? 0 : S->start_time;
    return true;
  }
  bool Valid() const { return Ctx != nullptr; }
};

class FfmpegMovie final : public MovieStream, public MixSource {
public:
  FfmpegMovie(AudioDevice *D, AVFormatContext *F) : Device(D), Fmt(F) {}
  ~FfmpegMovie() override {
    if (Mixing)
      Device->RemoveSource(this);
    av_frame_free(&Current);
    av_frame_free(&Next);
    av_frame_free(&Work);
    sws_freeContext(Sws);
    swr_free(&Swr);
    avformat_close_input(&Fmt);
  }

  // Opens the decoders; false when neither the picture nor the sound can be decoded.
  bool Prepare() {
    Current = av_frame_alloc();
    Next = av_frame_alloc();
    Work = av_frame_alloc();
    if (!Current || !Next || !Work)
      throw std::bad_alloc();
    if (Video.Open(Fmt, AVMEDIA_TYPE_VIDEO) && (Video.Ctx->width <= 0 || Video.Ctx->height <= 0))
      Video.Close();
    if (Video.Valid()) {
      AVRational Rate = av_guess_frame_rate(Fmt, Fmt->streams[Video.Index], nullptr);
      if (Rate.num > 0 && Rate.den > 0)
        FrameMs = std::max<int64_t>(1, av_rescale(1000, Rate.den, Rate.num));
    }
    if (Device && Audio.Open(Fmt, AVMEDIA_TYPE_AUDIO) && !PrepareResampler())
      Audio.Close();
    if (!Video.Valid() && !Audio.Valid())
      return false;
    if (Audio.Valid()) {
      Device->AddSource(this);
      Mixing = true;
    }
    return true;
  }

  int Width() override { return Video.Valid() ? Video.Ctx->width : 0; }
  int Height() override { return Video.Valid() ? Video.Ctx->height : 0; }

  void Run() override { SetRunning(true); }
  void Pause() override { SetRunning(false); }

  bool Advance(int64_t Ms) override {
    if (Mixing)
      Device->Sync(); // the sound up to now is mixed before the queue changes
    if (Video.Valid()) {
      if (!HaveNext && !Video.Done)
        HaveNext = DecodeVideo(Next, NextMs);
      while (HaveNext && NextMs <= Ms) {
        std::swap(Current, Next);
        HaveCurrent = true;
        Changed = true;
        VideoEndMs = std::max(VideoEndMs, NextMs + FrameMs);
        HaveNext = DecodeVideo(Next, NextMs);
      }
    }
    if (Audio.Valid())
      while (!Audio.Done && QueuedEndMs() < Ms + AudioLeadMs)
        DecodeAudio();
    bool R = Changed;
    Changed = false;
    return R;
  }

  bool DrawPicture(uint16_t *Out, int W, int H, int Pitch) override {
    if (!HaveCurrent || !Out || W <= 0 || H <= 0 || Current->format < 0)
      return false;
    Sws = sws_getCachedContext(Sws, Current->width, Current->height,
                               static_cast<AVPixelFormat>(Current->format), W, H, AV_PIX_FMT_RGB24,
                               SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!Sws)
      return false;
    Rgb.resize(static_cast<size_t>(W) * static_cast<size_t>(H) * 3);
    uint8_t *Dst[4] = {Rgb.data(), nullptr, nullptr, nullptr};
    int Lines[4] = {W * 3, 0, 0, 0};
    if (sws_scale(Sws, Current->data, Current->linesize, 0, Current->height, Dst, Lines) <= 0)
      return false;
    for (int Y = 0; Y < H; ++Y) {
      const uint8_t *S = Rgb.data() + static_cast<size_t>(Y) * static_cast<size_t>(W) * 3;
      uint16_t *D = Out + static_cast<size_t>(Y) * static_cast<size_t>(Pitch);
      for (int X = 0; X < W; ++X, S += 3)
        D[X] = static_cast<uint16_t>(((S[0] >> 3) << 11) | ((S[1] >> 2) << 5) | (S[2] >> 3));
    }
    return true;
  }

  bool Ended(int64_t Ms) override {
    bool VideoOver = !Video.Valid() || (Video.Done && !HaveNext && Ms >= VideoEndMs);
    if (!VideoOver)
      return false;
    if (!Audio.Valid())
      return true;
    if (!Audio.Done)
      return false;
    std::lock_guard<std::mutex> G(Lock);
    return Queue.empty() || Ms >= QueuedEndMsLocked() + AudioGraceMs;
  }

  void Mix(float *Out, uint32_t Frames) override {
    std::lock_guard<std::mutex> G(Lock);
    if (!Running)
      return;
    size_t N = std::min<size_t>(Frames, Queue.size() / 2);
    for (size_t I = 0; I < 2 * N; ++I)
      Out[I] += Queue[I];
    Queue.erase(Queue.begin(), Queue.begin() + static_cast<std::ptrdiff_t>(2 * N));
  }

private:
  void SetRunning(bool R) {
    if (Mixing)
      Device->Sync();
    std::lock_guard<std::mutex> G(Lock);
    Running = R;
  }

  bool PrepareResampler() {
    AVChannelLayout In{};
    if (Audio.Ctx->ch_layout.nb_channels > 0 && av_channel_layout_check(&Audio.Ctx->ch_layout))
      av_channel_layout_copy(&In, &Audio.Ctx->ch_layout);
    else
      av_channel_layout_default(&In,
                                Audio.Ctx->ch_layout.nb_channels > 0 ? Audio.Ctx->ch_layout.nb_channels : 1);
    AVChannelLayout OutLayout = AV_CHANNEL_LAYOUT_STEREO;
    int R =
        swr_alloc_set_opts2(&Swr, &OutLayout, AV_SAMPLE_FMT_FLT, static_cast<int>(AudioDevice::OutputRate),
                            &In, Audio.Ctx->sample_fmt, Audio.Ctx->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&In);
    if (R < 0 || !Swr || Audio.Ctx->sample_rate <= 0 || swr_init(Swr) < 0) {
      swr_free(&Swr);
      return false;
    }
    return true;
  }

  // Reads the next packet of one of the two streams into its queue; false at the end of the file.
  bool ReadPacket() {
    if (FileEnded)
      return false;
    AVPacket *P = av_packet_alloc();
    if (!P)
      throw std::bad_alloc();
    for (;;) {
      if (av_read_frame(Fmt, P) < 0) {
        av_packet_free(&P);
        FileEnded = true;
        return false;
      }
      StreamDecoder *D = P->stream_index == Video.Index && Video.Valid()   ? &Video
                         : P->stream_index == Audio.Index && Audio.Valid() ? &Audio
                                                                           : nullptr;
      if (D) {
        D->Packets.push_back(P);
        return true;
      }
      av_packet_unref(P);
    }
  }

  // The decoder's next frame; false once it has none left (a stream that
  // cannot be decoded ends there).
  bool Receive(StreamDecoder &D, AVFrame *F) {
    for (int Failures = 0; !D.Done;) {
      int R = avcodec_receive_frame(D.Ctx, F);
      if (R == 0)
        return true;
      if (R != AVERROR(EAGAIN)) {
        D.Done = true;
        break;
      }
      if (D.Packets.empty() && !FileEnded) {
        ReadPacket();
        continue;
      }
      if (!D.Packets.empty()) {
        AVPacket *P = D.Packets.front();
        D.Packets.pop_front();
        int S = avcodec_send_packet(D.Ctx, P);
        av_packet_free(&P);
        // A damaged packet is skipped; a stream of nothing but is given up.
        if (S < 0 && S != AVERROR(EAGAIN) && ++Failures > 64)
          D.Done = true;
        continue;
      }
      if (D.Flushed) {
        D.Done = true;
        break;
      }
      avcodec_send_packet(D.Ctx, nullptr);
      D.Flushed = true;
    }
    return false;
  }

  bool DecodeVideo(AVFrame *F, int64_t &Ms) {
    av_frame_unref(F);
    if (!Receive(Video, F))
      return false;
    int64_t Pts = F->best_effort_timestamp;
    if (Pts == AV_NOPTS_VALUE)
      Ms = LastVideoMs + FrameMs;
    else
      Ms = av_rescale_q(Pts - Video.Start, Video.TimeBase, AVRational{1, 1000});
    if (Ms < LastVideoMs)
      Ms = LastVideoMs; // pictures never go back in time
    LastVideoMs = Ms;
    return true;
  }

  void DecodeAudio() {
    av_frame_unref(Work);
    bool Got = Receive(Audio, Work);
    int InSamples = Got ? Work->nb_samples : 0;
    int OutSamples = swr_get_out_samples(Swr, InSamples);
    if (OutSamples <= 0)
      return;
    Converted.resize(static_cast<size_t>(OutSamples) * 2);
    uint8_t *Dst[1] = {reinterpret_cast<uint8_t *>(Converted.data())};
    int N = swr_convert(Swr, Dst, OutSamples,
                        Got ? const_cast<const uint8_t **>(Work->extended_data) : nullptr, InSamples);
    if (N <= 0)
      return;
    std::lock_guard<std::mutex> G(Lock);
    Queue.insert(Queue.end(), Converted.begin(), Converted.begin() + 2 * N);
    ProducedFrames += static_cast<uint64_t>(N);
  }

  int64_t QueuedEndMs() {
    std::lock_guard<std::mutex> G(Lock);
    return QueuedEndMsLocked();
  }
  int64_t QueuedEndMsLocked() const {
    return static_cast<int64_t>(ProducedFrames * 1000 / AudioDevice::OutputRate);
  }

  AudioDevice *Device;
  AVFormatContext *Fmt;
  StreamDecoder Video, Audio;
  bool Mixing = false, FileEnded = false;

  AVFrame *Current = nullptr, *Next = nullptr, *Work = nullptr;
  bool HaveCurrent = false, HaveNext = false, Changed = false;
  int64_t NextMs = 0, LastVideoMs = 0, VideoEndMs = 0, FrameMs = 40;
  SwsContext *Sws = nullptr;
  std::vector<uint8_t> Rgb;

  SwrContext *Swr = nullptr;
  std::vector<float> Converted;
  std::mutex Lock;
  std::deque<float> Queue; // stereo frames not yet mixed
  uint64_t ProducedFrames = 0;
  bool Running = false;
};

class FfmpegMovieFactory final : public MovieFactory {
public:
  explicit FfmpegMovieFactory(AudioDevice *D) : Device(D) {}
  MovieResult Open(const std::string &Path, std::unique_ptr<MovieStream> &Out) override {
    Out.reset();
    try {
      AVFormatContext *Fmt = nullptr;
      int R = avformat_open_input(&Fmt, Path.c_str(), nullptr, nullptr);
      if (R < 0)
        return R == AVERROR(ENOENT) || R == AVERROR(EACCES) ? MovieResult::NotFound
                                                            : MovieResult::Unsupported;
      auto S = std::make_unique<FfmpegMovie>(Device, Fmt); // owns Fmt from here
      if (avformat_find_stream_info(Fmt, nullptr) < 0 || !S->Prepare())
        return MovieResult::Unsupported;
      Out = std::move(S);
      return MovieResult::Ok;
    } catch (const std::bad_alloc &) {
      return MovieResult::OutOfMemory;
    }
  }

private:
  AudioDevice *Device;
};

} // namespace

std::unique_ptr<MovieFactory> CreateFfmpegMovieFactory(AudioDevice *Device) {
  // The libraries' own messages would mix into the program's output.
  av_log_set_level(AV_LOG_QUIET);
  return std::make_unique<FfmpegMovieFactory>(Device);
}

} // namespace fbw
