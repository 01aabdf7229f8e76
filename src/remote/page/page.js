// The control page: a client of the remote API's WebSocket. It shows only what
// the state messages say and sends each click as one action message.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const el = (id) => document.getElementById(id);
let socket = null;
let state = null;
let lastInputs = [];  // kept while the application is away, shown without tally
let retryMs = 500;
let tbarHeld = false;
let tbarSent = -1;
let tbarTimer = null;

function send(message) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

function notice(text) {
  el('notice').textContent = text;
  el('notice').hidden = !text;
}

function usable() {
  return state !== null && state.link === 'connected' && state.model !== null;
}

function tallyOf(input) {
  if (input.main) return 'main';
  if (input.preview) return 'preview';
  return '';
}

// One button per input in each row, rebuilt only when the inputs or their names change.
function renderSources() {
  if (state) lastInputs = state.inputs;
  const inputs = state ? state.inputs : lastInputs.map((i) => ({ ...i, main: false, preview: false }));
  for (const bus of document.querySelectorAll('[data-bus]')) {
    const row = bus.querySelector('.sources');
    const names = inputs.map((i) => i.name).join('\u0000');
    if (row.dataset.names !== names || row.children.length !== inputs.length) {
      row.replaceChildren(...inputs.map((input) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.input = String(input.input);
        button.addEventListener('click', () => send({ op: bus.dataset.bus, input: input.input }));
        return button;
      }));
      row.dataset.names = names;
    }
    inputs.forEach((input, i) => {
      const button = row.children[i];
      button.textContent = input.name;
      button.dataset.tally = tallyOf(input);
      button.disabled = !usable();
      button.title = `Input ${input.input} on ${bus.dataset.bus}`;
    });
  }
}

function renderKeys() {
  const keys = state ? state.keys : [];
  const box = el('keys');
  if (box.dataset.keys !== keys.join(',')) {
    box.replaceChildren(...keys.map((k) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = String(k);
      button.dataset.key = String(k);
      button.title = `Effect key ${k}`;
      button.addEventListener('click', () => send({ op: 'key', key: k }));
      return button;
    }));
    box.dataset.keys = keys.join(',');
  }
  for (const button of box.children) {
    button.disabled = !usable();
    button.setAttribute('aria-pressed', String(state !== null && state.effect.memory === Number(button.dataset.key)));
  }
  el('effect').textContent = state && state.effect.type ? `· ${state.effect.type}${state.effect.onAir ? ' on air' : ''}` : '';
}

function render() {
  const link = el('link');
  if (!state) {
    link.textContent = 'Application not reached';
    link.className = 'link gone';
  } else {
    const connected = state.link === 'connected';
    link.textContent = connected ? 'Device connected' : 'Device not connected';
    link.className = connected ? 'link connected' : 'link gone';
  }
  el('model').textContent = state && state.model ? state.model : '';
  renderSources();
  renderKeys();
  for (const id of ['take', 'tbar', 'black', 'freeze-main', 'freeze-preview']) el(id).disabled = !usable();
  if (state) {
    el('black').setAttribute('aria-pressed', String(state.black));
    el('freeze-main').setAttribute('aria-pressed', String(state.freeze.main));
    el('freeze-preview').setAttribute('aria-pressed', String(state.freeze.preview));
    if (!tbarHeld) el('tbar').value = String(state.tbar);
    el('take').setAttribute('aria-pressed', String(state.transitionRunning));
  }
}

function connect() {
  const query = token ? `?token=${encodeURIComponent(token)}` : '';
  socket = new WebSocket(`ws://${location.host}/api/v1/events${query}`);
  socket.addEventListener('open', () => { retryMs = 500; notice(''); });
  socket.addEventListener('message', (event) => {
    let message;
    try { message = JSON.parse(event.data); } catch { return; }
    if (message.type === 'state') {
      state = message;
      if (state.link !== 'connected') notice('The device is not connected: the buttons are off until it is back.');
      else notice('');
      render();
    } else if (message.type === 'error') {
      notice(message.error);
    }
  });
  socket.addEventListener('close', () => {
    state = null;
    render();
    notice(`The application cannot be reached${token ? '' : ' (or it asks for an access token: open this page with ?token=…)'}; trying again…`);
    setTimeout(connect, retryMs);
    retryMs = Math.min(retryMs * 2, 5000);
  });
}

// The T-bar sends where it is at most 20 times a second while it moves.
function sendTbar() {
  tbarTimer = null;
  const value = Number(el('tbar').value);
  if (value !== tbarSent) {
    tbarSent = value;
    send({ op: 'tbar', position: value });
  }
}
el('tbar').addEventListener('input', () => {
  tbarHeld = true;
  if (!tbarTimer) tbarTimer = setTimeout(sendTbar, 50);
});
el('tbar').addEventListener('change', () => {
  tbarHeld = false;
  if (tbarTimer) { clearTimeout(tbarTimer); }
  sendTbar();
});

el('take').addEventListener('click', () => send({ op: 'take' }));
el('black').addEventListener('click', () => send({ op: 'black' }));
el('freeze-main').addEventListener('click', () => send({ op: 'freeze/main' }));
el('freeze-preview').addEventListener('click', () => send({ op: 'freeze/preview' }));

render();
connect();
