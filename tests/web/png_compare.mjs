// Compares two PNG images pixel by pixel, decoded in plain JavaScript.
import { PNG } from 'pngjs';

export function decodePng(bytes) {
  return PNG.sync.read(Buffer.from(bytes));
}

// The share of pixels where some channel (alpha included) differs by more
// than `threshold` (0-255), and an image of those pixels in red over a
// faded copy of the first image, for a look at where they are.
export function comparePngs(aBytes, bBytes, threshold) {
  const a = decodePng(aBytes);
  const b = decodePng(bBytes);
  if (a.width !== b.width || a.height !== b.height)
    return { sizeA: [a.width, a.height], sizeB: [b.width, b.height], share: 1, differing: a.width * a.height };
  const diff = new PNG({ width: a.width, height: a.height });
  let differing = 0;
  let largest = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 4; ++c) worst = Math.max(worst, Math.abs(a.data[i + c] - b.data[i + c]));
    largest = Math.max(largest, worst);
    const off = worst > threshold;
    if (off) ++differing;
    const grey = (a.data[i] + a.data[i + 1] + a.data[i + 2]) / 3;
    diff.data[i] = off ? 255 : 128 + grey / 2;
    diff.data[i + 1] = off ? 0 : 128 + grey / 2;
    diff.data[i + 2] = off ? 0 : 128 + grey / 2;
    diff.data[i + 3] = 255;
  }
  return {
    sizeA: [a.width, a.height],
    sizeB: [b.width, b.height],
    differing,
    share: differing / (a.width * a.height),
    largest,
    diffPng: PNG.sync.write(diff),
  };
}

// How many different colours an image holds: a drawn game scene has tens of
// thousands, a blank canvas or a flat loading screen a few hundred.
export function distinctColours(bytes) {
  const png = decodePng(bytes);
  const seen = new Set();
  for (let i = 0; i < png.data.length; i += 4) seen.add((png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2]);
  return seen.size;
}
