// Makes every clip of the sound pool as a 16-bit mono WAV file:
//   sound_pool_gen <output dir>
// Everything is synthesised from a fixed seed, so a build always makes the same sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A 32-bit xorshift generator. The state must never be zero, since zero would only yield zero
// again. Each clip that needs noise creates its own, so its sound does not depend on which clips
// were made before it.
struct Noise {
  std::uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 maps the 32-bit range to 0..2, and the subtraction centres it on zero as
    // -1..1.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Truncates to whole samples: 0.09 s is 1984.5 samples and gives 1984.
int Frames(double seconds) { return static_cast<int>(seconds * kRate); }

// Equal temperament from A4: note 69 is 440 Hz, 12 notes up doubles it, and note 72 comes to about
// 523.25 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A soft bell-like voice: a few partials with their own decays.
void AddTone(Samples& out, double start, double length, double hz, double gain, double decay = 6.0) {
  int begin = Frames(start);
  int count = Frames(length);
  // A voice running past the buffer is cut there, so callers size the clip first.
  for (int i = 0; i < count && begin + i < static_cast<int>(out.size()); ++i) {
    double t = static_cast<double>(i) / kRate;
    double attack = std::min(1.0, t / 0.006);
    // The 6 ms rise and the 20 ms fall keep the wave from starting or stopping with a jump, which
    // would click.
    double release = std::min(1.0, (length - t) / 0.02);
    double env = attack * release * std::exp(-decay * t);
    // The envelope multiplies these terms too, so the second and third harmonics die at three and
    // four times the fundamental's decay rate: bright at the strike, then nearly a pure sine.
    double v = std::sin(2 * kPi * hz * t) + 0.35 * std::sin(4 * kPi * hz * t) * std::exp(-2 * decay * t) +
               0.12 * std::sin(6 * kPi * hz * t) * std::exp(-3 * decay * t);
    // Voices are added rather than stored, so notes can overlap; Normalise later sets the final
    // level.
    out[begin + i] += static_cast<float>(gain * env * v);
  }
}

// A mellow sustained voice for pads.
void AddPad(Samples& out, double start, double length, double hz, double gain) {
  int begin = Frames(start);
  int count = Frames(length);
  for (int i = 0; i < count && begin + i < static_cast<int>(out.size()); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Fades over 0.3 s at both ends, so pads of neighbouring bars meet at silence, including at
    // the loop's seam.
    double env = std::min(1.0, t / 0.3) * std::min(1.0, (length - t) / 0.3);
    // The upper partial sits slightly off the octave, so its phase drifts slowly against the
    // fundamental and the held note does not sound static.
    double v = std::sin(2 * kPi * hz * t) + 0.2 * std::sin(2 * kPi * hz * 2.003 * t);
    out[begin + i] += static_cast<float>(gain * env * v);
  }
}

// A struck sound: a sine of falling pitch over a burst of dulled noise. It lasts 0.25 s or until
// the buffer ends; in Put's 0.2 s the envelope is already below 0.4 percent by then.
void AddThump(Samples& out, double start, double hz, double gain, double decay, double noiseGain, Noise& noise) {
  int begin = Frames(start);
  int count = Frames(0.25);
  float low = 0;
  for (int i = 0; i < count && begin + i < static_cast<int>(out.size()); ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::exp(-decay * t);
    // One-pole low-pass: each sample moves 35 percent of the way to the new noise value, which
    // removes the hiss.
    low += 0.35f * (noise.Next() - low);
    // The phase term makes the pitch hz * (1 - 0.6t), so 190 Hz sinks to about 162 Hz after 0.25
    // s. The noise fades three times as fast as the sine, as env is applied again below.
    double v = std::sin(2 * kPi * hz * t * (1.0 - 0.3 * t)) * gain + low * noiseGain * std::exp(-decay * 2 * t);
    out[begin + i] += static_cast<float>(env * v);
  }
}

Samples Button() {
  Samples s(Frames(0.09));
  AddTone(s, 0, 0.09, 1320, 0.45, 40);
  AddTone(s, 0, 0.09, 1980, 0.15, 55);
  return s;
}

Samples Cancel() {
  Samples s(Frames(0.2));
  AddTone(s, 0, 0.1, 784, 0.4, 30);
  // Starts before the first note has ended, so the falling pair is joined, and ends exactly with
  // the clip.
  AddTone(s, 0.07, 0.13, 523, 0.4, 25);
  return s;
}

// A loop: the seam stays inaudible because the noise bed has no envelope.
Samples Slide() {
  Samples s(Frames(0.6));
  Noise noise;
  float a = 0, b = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Two low-pass steps in series leave a soft rumble.
    a += 0.08f * (noise.Next() - a);
    b += 0.5f * (a - b);
    double t = static_cast<double>(i) / kRate;
    // The 5 Hz swell makes exactly three turns in 0.6 s, so its level matches where the loop
    // restarts. Changing either number must keep the turns whole.
    s[i] = static_cast<float>(b * 1.6 * (0.85 + 0.15 * std::sin(2 * kPi * 5 * t)));
  }
  return s;
}

Samples Put() {
  Samples s(Frames(0.2));
  Noise noise;
  AddThump(s, 0, 190, 0.6, 28, 0.4, noise);
  AddTone(s, 0, 0.08, 760, 0.12, 60);
  return s;
}

Samples Plastic() {
  Samples s(Frames(0.22));
  Noise noise;
  AddThump(s, 0, 240, 0.45, 35, 0.5, noise);
  AddTone(s, 0, 0.06, 2350, 0.18, 90);
  AddTone(s, 0, 0.06, 3170, 0.1, 110);
  return s;
}

Samples Promotion() {
  Samples s(Frames(0.9));
  int notes[] = {72, 76, 79, 84};
  // Each later start is taken off the length, so all four notes end together with the clip.
  for (int i = 0; i < 4; ++i) AddTone(s, i * 0.09, 0.9 - i * 0.09, NoteHz(notes[i]), 0.22, 4.5);
  return s;
}

Samples Result() {
  Samples s(Frames(1.8));
  int notes[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) AddTone(s, i * 0.12, 0.5, NoteHz(notes[i]), 0.22, 6);
  // The closing chord enters at 0.5 s while the run's last note, begun at 0.36 s, is still
  // ringing.
  for (int n : {72, 76, 79, 84}) AddTone(s, 0.5, 1.3, NoteHz(n), 0.14, 2.2);
  return s;
}

struct Song {
  double bpm;
  std::vector<std::vector<int>> chords;  // one chord a bar, midi notes
  std::vector<int> arpeggio;             // chord tone indexes played on eighth notes
  double melodyGain;
};

// Bars of a pad with an arpeggio on top; the last bar leads back into the first for a clean loop.
Samples Music(const Song& song) {
  // A bar is four beats, so eight arpeggio entries fill it. At 92 bpm a beat is about 0.652 s, and
  // eight bars make a loop of about 20.9 s.
  double beat = 60.0 / song.bpm;
  double bar = 4 * beat;
  double length = bar * static_cast<double>(song.chords.size());
  Samples s(Frames(length));
  for (std::size_t b = 0; b < song.chords.size(); ++b) {
    const auto& chord = song.chords[b];
    double start = static_cast<double>(b) * bar;
    for (int n : chord) AddPad(s, start, bar, NoteHz(n - 12), 0.05);
    AddPad(s, start, bar, NoteHz(chord[0] - 24), 0.07);
    for (std::size_t e = 0; e < song.arpeggio.size(); ++e) {
      int idx = song.arpeggio[e] % static_cast<int>(chord.size());
      // Indexes past the chord wrap to its start an octave higher: in {60, 64, 67}, index 3 plays
      // 60 + 12 = 72.
      int octave = song.arpeggio[e] / static_cast<int>(chord.size());
      double at = start + static_cast<double>(e) * beat / 2;
      // Notes ring for three eighths and so overlap the next two. Near the end they are shortened
      // to fit, so the release finishes before the loop restarts.
      AddTone(s, at, std::min(beat * 1.5, length - at), NoteHz(chord[idx] + 12 * octave), song.melodyGain, 3.5);
    }
  }
  return s;
}

Samples TitleMusic() {
  return Music({92, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                     {60, 64, 67}, {57, 60, 64}, {50, 53, 57}, {55, 59, 62}},
                {0, 1, 2, 3, 2, 1, 0, 1}, 0.12});
}

Samples GameMusic() {
  return Music({66, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                     {57, 60, 64}, {50, 53, 57}, {52, 56, 59}, {52, 56, 59}},
                {0, 2, 1, 2, 3, 2, 1, 2}, 0.08});
}

Samples KnightMusic() {
  return Music({104, {{62, 66, 69}, {59, 62, 66}, {55, 59, 62}, {57, 61, 64},
                      {62, 66, 69}, {55, 59, 62}, {57, 61, 64}, {57, 61, 64}},
                 {0, 1, 2, 1, 3, 2, 1, 2}, 0.1});
}

// Scales the loudest sample to peak and keeps the balance within the clip. A silent or empty clip
// is left as it is, which avoids dividing by zero.
void Normalise(Samples& s, float peak) {
  float max = 0;
  for (float v : s) max = std::max(max, std::fabs(v));
  if (max <= 0) return;
  for (float& v : s) v *= peak / max;
}

// Writes the value's raw bytes in the machine's own order. T sets the field's width, so header
// calls name it explicitly.
template <typename T>
void WriteValue(std::ofstream& f, T v) {
  f.write(reinterpret_cast<const char*>(&v), sizeof v);
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  auto data = static_cast<std::uint32_t>(s.size() * 2);
  f.write("RIFF", 4);
  // The size that follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
  // chunk's header, plus the samples.
  WriteValue<std::uint32_t>(f, 36 + data);
  f.write("WAVEfmt ", 8);
  WriteValue<std::uint32_t>(f, 16);
  WriteValue<std::uint16_t>(f, 1);
  WriteValue<std::uint16_t>(f, 1);
  WriteValue<std::uint32_t>(f, kRate);
  WriteValue<std::uint32_t>(f, kRate * 2);
  WriteValue<std::uint16_t>(f, 2);
  WriteValue<std::uint16_t>(f, 16);
  f.write("data", 4);
  WriteValue<std::uint32_t>(f, data);
  // Clamped before scaling, as a value outside -1..1 would not fit 16 bits.
  for (float v : s) WriteValue<std::int16_t>(f, static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sound_pool_gen <output dir>\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  struct Clip {
    const char* name;
    std::function<Samples()> make;
    float peak;
  };
  const Clip clips[] = {
      {"button2", Button, 0.6f},          {"cancel2", Cancel, 0.6f},
      {"piece_move1", Slide, 0.35f},      {"put2", Put, 0.7f},
      {"chess_piece_plastic_3", Plastic, 0.7f}, {"promotion3", Promotion, 0.6f},
      {"result2", Result, 0.65f},         {"bgm_title", TitleMusic, 0.5f},
      {"bgm_game", GameMusic, 0.45f},     {"bgm_knight", KnightMusic, 0.5f},
  };
  // The first clip that cannot be written ends the run with status 1; files already written stay.
  for (const auto& clip : clips) {
    Samples s = clip.make();
    Normalise(s, clip.peak);
    if (!WriteWav(dir / (std::string(clip.name) + ".wav"), s)) {
      std::cerr << "cannot write " << clip.name << "\n";
      return 1;
    }
  }
  return 0;
}
