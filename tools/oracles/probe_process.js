// The one way oracle scripts talk to orvanta-probe. A comparison that got
// fewer answers than it asked for has compared nothing, so every way the probe
// can go wrong (killed by a signal, a non-zero exit, an early exit with
// unanswered requests, an answer that is not JSON) is an error here, never a
// shorter list of answers.
'use strict';
const { spawn, spawnSync } = require('child_process');
const readline = require('readline');

class ProbeError extends Error {}

function describeExit(status, signal) {
  if (signal) return `probe died of ${signal}`;
  return `probe exited with status ${status}`;
}

function parseAnswer(line, index) {
  try {
    return JSON.parse(line);
  } catch (e) {
    throw new ProbeError(`probe answer ${index + 1} is not JSON: ${line.slice(0, 200)}`);
  }
}

function encodeRequests(requests) {
  return requests.map((r) => JSON.stringify(r)).join('\n') + '\n';
}

// Sends every request to one probe process and returns the answers in order.
function runProbe(probePath, requests) {
  const run = spawnSync(probePath, [], { input: encodeRequests(requests), maxBuffer: 1 << 30, encoding: 'utf8' });
  if (run.error) throw new ProbeError(`probe could not run: ${run.error.message}`);
  if (run.status !== 0 || run.signal) {
    throw new ProbeError(`${describeExit(run.status, run.signal)}: ${String(run.stderr).slice(-2000)}`);
  }
  const lines = run.stdout.split('\n').filter((l) => l.length > 0);
  if (lines.length !== requests.length) {
    throw new ProbeError(`probe answered ${lines.length} of ${requests.length} requests`);
  }
  return lines.map(parseAnswer);
}

// One long-lived probe process; requests go in chunks and answers come back in
// order. Any exit before close() rejects the waiting chunk; close() resolves
// only on a clean exit with nothing left unanswered.
class ProbeSession {
  constructor(probePath) {
    this.child = spawn(probePath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.lines = [];
    this.waiting = null;
    this.exit = null;
    this.asked = 0;
    this.answered = 0;
    this.closing = false;
    this.exited = new Promise((resolve) => {
      this.child.on('error', (e) => { this.fail(new ProbeError(`probe could not run: ${e.message}`)); resolve(); });
      this.child.on('close', (status, signal) => {
        this.exit = { status, signal };
        if (status !== 0 || signal) {
          this.fail(new ProbeError(describeExit(status, signal)));
        } else if (!this.closing) {
          this.fail(new ProbeError(`probe exited before it was done, having answered ${this.answered} of ${this.asked} requests`));
        }
        resolve();
      });
    });
    // A probe that dies leaves writes to a closed pipe; the exit is reported instead.
    this.child.stdin.on('error', () => {});
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => {
      this.lines.push(line);
      this.answered++;
      if (this.waiting && this.lines.length >= this.waiting.count) this.waiting.resolve();
    });
  }

  fail(error) {
    if (!this.error) this.error = error;
    if (this.waiting) this.waiting.reject(this.error);
  }

  async run(requests, chunk = 50000) {
    const answers = [];
    for (let i = 0; i < requests.length; i += chunk) {
      if (this.error) throw this.error;
      const part = requests.slice(i, i + chunk);
      const arrived = new Promise((resolve, reject) => { this.waiting = { count: part.length, resolve, reject }; });
      this.asked += part.length;
      this.child.stdin.write(encodeRequests(part));
      if (this.lines.length < part.length) await arrived;
      this.waiting = null;
      this.lines.splice(0, part.length).forEach((line, k) => answers.push(parseAnswer(line, i + k)));
    }
    return answers;
  }

  // Ends the session; throws when the probe failed at any point or answered
  // other than exactly what it was asked.
  async close() {
    this.closing = true;
    this.child.stdin.end();
    await this.exited;
    if (this.error) throw this.error;
    if (this.answered !== this.asked) {
      throw new ProbeError(`probe answered ${this.answered} of ${this.asked} requests`);
    }
  }
}

// Runs an oracle's main function and turns every failure into a non-zero exit
// with the reason on stderr.
function runOracle(main) {
  Promise.resolve()
    .then(main)
    .then((ok) => { process.exitCode = ok === false ? 1 : 0; })
    .catch((e) => {
      console.error(`oracle failed: ${e instanceof ProbeError ? e.message : (e && e.stack) || e}`);
      process.exitCode = 1;
    });
}

module.exports = { ProbeError, ProbeSession, runProbe, runOracle };
