// Shows that the shared probe runner turns every way a probe can go wrong into
// an error, for one-shot batches and for long sessions alike.
//   node testing/probe_process_test.js <probe>
'use strict';
const path = require('path');
const { ProbeError, ProbeSession, runProbe } = require('../probe_process.js');

const realProbe = process.argv[2];
const dying = path.join(__dirname, 'dying_probe.sh');
const requests = Array.from({ length: 40 }, () => ({ op: 'ops' }));

function withMode(mode, fn) {
  process.env.ORVANTA_REAL_PROBE = realProbe;
  process.env.ORVANTA_DYING_PROBE_MODE = mode;
  return fn();
}

async function expectProbeError(what, fn) {
  try {
    await fn();
  } catch (e) {
    if (e instanceof ProbeError) {
      console.log(`ok: ${what}: ${e.message.split('\n')[0]}`);
      return true;
    }
    console.log(`FAILED: ${what}: unexpected error ${e && e.stack}`);
    return false;
  }
  console.log(`FAILED: ${what}: no error`);
  return false;
}

async function main() {
  let ok = true;
  // The real probe passes both ways, so a failure below is the dying probe's.
  const direct = runProbe(realProbe, requests);
  const session = new ProbeSession(realProbe);
  const streamed = await session.run(requests, 7);
  await session.close();
  if (direct.length !== requests.length || streamed.length !== requests.length) {
    console.log('FAILED: the real probe did not answer every request');
    ok = false;
  }
  for (const mode of ['crash', 'short', 'fail']) {
    ok = (await expectProbeError(`batch, ${mode}`, () => withMode(mode, () => runProbe(dying, requests)))) && ok;
    ok = (await expectProbeError(`session, ${mode}`, () => withMode(mode, async () => {
      const s = new ProbeSession(dying);
      await s.run(requests, 7);
      await s.close();
    }))) && ok;
  }
  process.exitCode = ok ? 0 : 1;
}

main().catch((e) => { console.error(e); process.exitCode = 1; });
