// Writes an AVI movie: FFV1 pictures (lossless, 32-bit RGB) or MPEG-4
// part 2 pictures (lossy, YUV 4:2:0), with 16-bit PCM sound when a tone is
// asked for. The sound is written beside the pictures, interleaved by time.
#include "platform/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <vector>

namespace fbw {

namespace {

// Encodes painted pictures and an optional tone and muxes them into one file. Writer::Write runs
// in a fixed order: container, encoders, header, pictures with their sound, encoder flush,
// trailer. PutPicture and PutTone each fill a reusable frame and hand it to Drain, the one place
// where packets reach the file. Both encoders share the container and the packet, and
// SamplesWritten keeps the sound in step with the pictures.
constexpr int ToneRate = 22050;
constexpr int ToneBlock = 1024;

class Writer {
public:
  // Runs after success and after a failure at any stage: the members start null and the FFmpeg
  // free calls accept null. The file is closed before the container that holds its handle is
  // freed.
  ~Writer() {
    sws_freeContext(Sws);
    av_frame_free(&Picture);
    av_frame_free(&Sound);
    av_packet_free(&Packet);
    avcodec_free_context(&VideoCtx);
    avcodec_free_context(&AudioCtx);
    if (Fmt) {
      if (Fmt->pb)
        avio_closep(&Fmt->pb);
      avformat_free_context(Fmt);
    }
  }

  bool Write(const std::string &Path, const MovieFormat &Format, const MoviePainter &Paint, std::string &Error) {
    // A FrameCount of 0 passes this check; zero or negative sizes and rates do not, as the code
    // below divides by the rate and sizes buffers by the picture.
    if (Format.Width <= 0 || Format.Height <= 0 || Format.FramesPerSecond <= 0 || Format.FrameCount < 0)
      return Fail(Error, "bad movie size");
    av_log_set_level(AV_LOG_QUIET);
    if (avformat_alloc_output_context2(&Fmt, nullptr, "avi", Path.c_str()) < 0 || !Fmt)
      return Fail(Error, "no AVI writer");
    // Both streams must exist before the header is written, since the header describes them. The
    // pictures are opened first and so get stream index 0.
    if (!OpenVideo(Format))
      return Fail(Error, "cannot open the picture encoder");
    if (Format.ToneHz > 0 && !OpenAudio())
      return Fail(Error, "cannot open the sound encoder");
    if (avio_open(&Fmt->pb, Path.c_str(), AVIO_FLAG_WRITE) < 0)
      return Fail(Error, "cannot create " + Path);
    if (avformat_write_header(Fmt, nullptr) < 0)
      return Fail(Error, "cannot write the header");
    Packet = av_packet_alloc();
    if (!Packet)
      return Fail(Error, "out of memory");
    std::vector<uint8_t> Rgb(static_cast<size_t>(Format.Width) * static_cast<size_t>(Format.Height) * 3);
    for (int F = 0; F < Format.FrameCount; ++F) {
      // The buffer is reused, so it is cleared to black each time; a painter need only draw what
      // is not black.
      std::fill(Rgb.begin(), Rgb.end(), 0);
      Paint(F, Rgb.data(), Format.Width * 3);
      if (!PutPicture(Format, F, Rgb))
        return Fail(Error, "cannot encode a picture");
      // The sound up to the end of this picture.
      int64_t Until = static_cast<int64_t>(F + 1) * ToneRate / Format.FramesPerSecond;
      // At 10 pictures a second the first picture ends at sample 2205, so three blocks (3072
      // samples) are written; the second ends at 4410 and needs two more (5120). The sound may
      // thus run up to one block past the pictures.
      while (AudioCtx && SamplesWritten < Until)
        if (!PutTone(Format.ToneHz))
          return Fail(Error, "cannot encode the sound");
    }
    // Encoders may hold packets back, so a null frame flushes each one. This has to come before
    // the trailer, which ends the file.
    if (!Drain(VideoCtx, VideoStream, nullptr) || (AudioCtx && !Drain(AudioCtx, AudioStream, nullptr)))
      return Fail(Error, "cannot finish the encoders");
    if (av_write_trailer(Fmt) < 0)
      return Fail(Error, "cannot finish the file");
    return true;
  }

private:
  static bool Fail(std::string &Error, const std::string &Why) {
    Error = Why;
    return false;
  }

  bool OpenVideo(const MovieFormat &Format) {
    const AVCodec *Codec = avcodec_find_encoder(Format.Lossless ? AV_CODEC_ID_FFV1 : AV_CODEC_ID_MPEG4);
    if (!Codec)
      return false;
    VideoStream = avformat_new_stream(Fmt, nullptr);
    VideoCtx = avcodec_alloc_context3(Codec);
    if (!VideoStream || !VideoCtx)
      return false;
    VideoCtx->width = Format.Width;
    VideoCtx->height = Format.Height;
    // One tick is one picture, which lets PutPicture use the frame number as its timestamp.
    VideoCtx->time_base = AVRational{1, Format.FramesPerSecond};
    VideoCtx->framerate = AVRational{Format.FramesPerSecond, 1};
    VideoCtx->pix_fmt = Format.Lossless ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_YUV420P;
    VideoCtx->gop_size = 10;
    VideoCtx->thread_count = 1;
    if (!Format.Lossless) {
      // Asks for a fixed quantiser of 3 rather than a bit rate; global_quality is given in lambda
      // units, hence the factor.
      VideoCtx->flags |= AV_CODEC_FLAG_QSCALE;
      VideoCtx->global_quality = FF_QP2LAMBDA * 3;
    }
    // Must be set before the encoder is opened, because it makes the encoder put its headers in
    // the extradata that the stream parameters copy below.
    if (Fmt->oformat->flags & AVFMT_GLOBALHEADER)
      VideoCtx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(VideoCtx, Codec, nullptr) < 0 ||
        avcodec_parameters_from_context(VideoStream->codecpar, VideoCtx) < 0)
      return false;
    VideoStream->time_base = VideoCtx->time_base;
    Picture = av_frame_alloc();
    if (!Picture)
      return false;
    Picture->format = VideoCtx->pix_fmt;
    Picture->width = Format.Width;
    Picture->height = Format.Height;
    // The buffer is sized from the format, width and height, so those are set first.
    if (av_frame_get_buffer(Picture, 0) < 0)
      return false;
    // Lossless pictures need no scaler: PutPicture reorders their bytes itself, and Sws stays
    // null.
    if (!Format.Lossless) {
      Sws = sws_getContext(Format.Width, Format.Height, AV_PIX_FMT_RGB24, Format.Width, Format.Height,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!Sws)
        return false;
    }
    return true;
  }

  bool OpenAudio() {
    const AVCodec *Codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!Codec)
      return false;
    AudioStream = avformat_new_stream(Fmt, nullptr);
    AudioCtx = avcodec_alloc_context3(Codec);
    if (!AudioStream || !AudioCtx)
      return false;
    AudioCtx->sample_fmt = AV_SAMPLE_FMT_S16;
    AudioCtx->sample_rate = ToneRate;
    AVChannelLayout Mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&AudioCtx->ch_layout, &Mono);
    AudioCtx->time_base = AVRational{1, ToneRate};
    if (Fmt->oformat->flags & AVFMT_GLOBALHEADER)
      AudioCtx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(AudioCtx, Codec, nullptr) < 0 ||
        avcodec_parameters_from_context(AudioStream->codecpar, AudioCtx) < 0)
      return false;
    AudioStream->time_base = AudioCtx->time_base;
    Sound = av_frame_alloc();
    if (!Sound)
      return false;
    Sound->format = AV_SAMPLE_FMT_S16;
    Sound->sample_rate = ToneRate;
    // Each tone frame has this fixed length; PutTone always fills it whole.
    Sound->nb_samples = ToneBlock;
    av_channel_layout_copy(&Sound->ch_layout, &Mono);
    return av_frame_get_buffer(Sound, 0) >= 0;
  }

  bool PutPicture(const MovieFormat &Format, int Frame, const std::vector<uint8_t> &Rgb) {
    // The encoder may still hold a reference to the last picture; in that case this gives the
    // frame a buffer of its own before it is overwritten.
    if (av_frame_make_writable(Picture) < 0)
      return false;
    if (Format.Lossless) {
      for (int Y = 0; Y < Format.Height; ++Y) {
        const uint8_t *S = Rgb.data() + static_cast<size_t>(Y) * static_cast<size_t>(Format.Width) * 3;
        // Rows are found through linesize, which may be wider than Width x 4 because of padding.
        uint8_t *D = Picture->data[0] + static_cast<ptrdiff_t>(Y) * Picture->linesize[0];
        for (int X = 0; X < Format.Width; ++X, S += 3, D += 4) {
          // BGR0 stores blue first, so painted bytes 10, 20, 30 become 30, 20, 10, 0.
          D[0] = S[2];
          D[1] = S[1];
          D[2] = S[0];
          D[3] = 0;
        }
      }
    } else {
      const uint8_t *Src[1] = {Rgb.data()};
      int Lines[1] = {Format.Width * 3};
      sws_scale(Sws, Src, Lines, 0, Format.Height, Picture->data, Picture->linesize);
    }
    Picture->pts = Frame;
    return Drain(VideoCtx, VideoStream, Picture);
  }

  bool PutTone(double Hz) {
    if (av_frame_make_writable(Sound) < 0)
      return false;
    auto *S = reinterpret_cast<int16_t *>(Sound->data[0]);
    for (int I = 0; I < ToneBlock; ++I) {
      // Time is counted from the start of the movie, not of the block, so the wave runs on
      // smoothly across blocks. At 441 Hz one cycle takes 50 samples.
      double T = static_cast<double>(SamplesWritten + I) / ToneRate;
      S[I] = static_cast<int16_t>(std::lround(8000.0 * std::sin(2.0 * M_PI * Hz * T)));
    }
    // The timestamp is the index of the block's first sample, so it is taken before the count
    // moves on.
    Sound->pts = SamplesWritten;
    SamplesWritten += ToneBlock;
    return Drain(AudioCtx, AudioStream, Sound);
  }

  // Sends Frame (null: the end) and writes every packet the encoder gives back.
  bool Drain(AVCodecContext *Ctx, AVStream *Stream, AVFrame *Frame) {
    if (avcodec_send_frame(Ctx, Frame) < 0)
      return false;
    for (;;) {
      int R = avcodec_receive_packet(Ctx, Packet);
      // EAGAIN means the encoder wants another frame, EOF that a flush is complete. Emptying it
      // here leaves room for the next send.
      if (R == AVERROR(EAGAIN) || R == AVERROR_EOF)
        return true;
      if (R < 0)
        return false;
      // Writing the header may have changed the stream's time base, so timestamps are converted
      // from the encoder's.
      av_packet_rescale_ts(Packet, Ctx->time_base, Stream->time_base);
      Packet->stream_index = Stream->index;
      // Takes over the packet's data and leaves the packet blank, ready for the next round.
      if (av_interleaved_write_frame(Fmt, Packet) < 0)
        return false;
    }
  }

  AVFormatContext *Fmt = nullptr;
  // Owned by Fmt and freed with it.
  AVStream *VideoStream = nullptr, *AudioStream = nullptr;
  AVCodecContext *VideoCtx = nullptr, *AudioCtx = nullptr;
  AVFrame *Picture = nullptr, *Sound = nullptr;
  AVPacket *Packet = nullptr;
  SwsContext *Sws = nullptr;
  int64_t SamplesWritten = 0;
};

} // namespace

bool WriteMovie(const std::string &Path, const MovieFormat &Format, const MoviePainter &Paint,
                std::string &Error) {
  Writer W;
  return W.Write(Path, Format, Paint, Error);
}

} // namespace fbw
