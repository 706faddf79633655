// Browser tests of the subscriber editor on the demo data: a new subscriber whose
// municipality is picked in the search dialog, an invalid CNPJ refused on its group, and a
// punctuated CPF that holds up only the save.
//   node assinantes_ed.e2e.mjs <vendrasol> <vendrasol-criptografa> <source tree>
import assert from 'node:assert/strict';
import { abre, abreNavegador, entra, executaTestes, iniciaAplicacao, livre } from './aplicacao.mjs';

const [vendrasol, criptografa, raiz] = process.argv.slice(2);
const app = await iniciaAplicacao({ vendrasol, criptografa, raiz });
const browser = await abreNavegador();

const tests = [];
const test = (name, body) => tests.push({ name, body });

// Writes `texto` into an edit (typed key by key when `tecla`) and leaves it, waiting for
// the change event that an edit with a change handler then sends.
async function preenche(page, seletor, texto, { tecla = false } = {}) {
  await livre(page);
  if (tecla) await page.type(seletor, texto);
  else await page.fill(seletor, texto);
  await page.$eval(seletor, (edit) => edit.blur());
  await livre(page);
}

// The administrator on a new, empty subscriber editor.
async function novoAssinante() {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.dismiss());  // a browser alert here is a failure of its own
  await entra(page, app.base, 'admin', 'admin123');
  await abre(page, 'Assinantes');
  await page.click('#vsNovoAssinante');
  await page.waitForSelector('[data-vs-pagina="Assinantes_Ed"]', { state: 'attached' });
  await livre(page);
  assert.equal(await page.inputValue('#EDTASS_CODIGO'), '');
  assert.equal(await page.$eval('#EDTASS_STATUS', (s) => s.options[s.selectedIndex].text), 'Ativo');
  return page;
}

test('a new subscriber is saved with the municipality picked in the search', async () => {
  const page = await novoAssinante();
  await preenche(page, '#EDTASS_NOME', 'Emporio Curitibano Ltda');
  await preenche(page, '#EDTASS_FANTASIA', 'Emporio');
  // The key-up script keeps the digits.
  await preenche(page, '#EDTASS_CPFCNPJ', '11.222.333/0001-81', { tecla: true });
  assert.equal(await page.inputValue('#EDTASS_CPFCNPJ'), '11222333000181');
  await page.type('#EDTASS_TELEFONE1', '41 33334444');  // 11 characters: the edit's limit

  await livre(page);
  await page.click('#BTNBUSCARMUNICIPIO');
  await page.waitForSelector('#ModalBuscaMunicipio.show');
  await page.fill('#psqMunicipio_filter input', 'curitiba');
  await page.waitForFunction(() => {
    const linhas = [...document.querySelectorAll('#psqMunicipio tbody tr')].map((tr) => tr.innerText);
    return linhas.length === 2 && linhas.every((linha) => linha.includes('Curitiba'));  // and Curitibanos
  });
  await page.click('#psqMunicipio tbody tr:has-text("4106902") td:nth-child(2) a');
  await page.waitForSelector('#ModalBuscaMunicipio', { state: 'hidden' });
  await page.waitForFunction(() => document.getElementById('EDTMUN_NOME').value === 'Curitiba');
  assert.equal(await page.inputValue('#EDTMUN_CODIGO'), '4106902');
  assert.equal(await page.inputValue('#EDTMUN_UF'), 'PR');

  await livre(page);
  await page.click('#BTNSALVAR');
  await page.waitForSelector('[data-vs-pagina="Assinantes"]', { state: 'attached' });
  const codigo = app.valor("SELECT ASS_CODIGO FROM ASSINANTES WHERE ASS_FANTASIA = 'EMPORIO'");
  assert.equal(codigo, '27');
  assert.equal(app.valor(`SELECT CONCAT_WS('|', ASS_NOME, ASS_CPFCNPJ, ASS_TELEFONE1, MUN_CODIGO, ASS_STATUS)
    FROM ASSINANTES WHERE ASS_CODIGO = ${codigo}`), 'EMPORIO CURITIBANO LTDA|11222333000181|4133334444|4106902|1');
  await page.close();
});

test('an invalid CNPJ is refused with its message on its group', async () => {
  const antes = app.valor('SELECT COUNT(*) FROM ASSINANTES');
  const page = await novoAssinante();
  await preenche(page, '#EDTASS_NOME', 'Loja Qualquer');
  await preenche(page, '#EDTASS_FANTASIA', 'Qualquer');
  await preenche(page, '#EDTASS_CPFCNPJ', '11222333000182');
  await livre(page);
  await page.click('#BTNSALVAR');
  await page.waitForSelector('[data-notify="container"]');
  assert.match(await page.textContent('[data-notify="container"]'), /CPF\/CNPJ informado é inválido/);
  assert.match(await page.getAttribute('[data-notify="container"]', 'class'), /alert-danger/);
  assert.equal(await page.getAttribute('#dvASS_CPFCNPJ', 'class'), 'form-group has-error');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EDTASS_CPFCNPJ');
  assert.equal(app.valor('SELECT COUNT(*) FROM ASSINANTES'), antes);

  // Changing the number takes the mark away.
  await page.fill('#EDTASS_CPFCNPJ', '11222333000181');
  await page.focus('#EDTASS_NOME');
  await page.waitForFunction(() => document.getElementById('dvASS_CPFCNPJ').className === 'form-group');
  await page.close();
});

// Pasted (no key-up strips it), the punctuation stays in the edit, which refuses it:
// only the save reads it.
test('a CPF pasted with its punctuation holds up only the save', async () => {
  const antes = app.valor('SELECT COUNT(*) FROM ASSINANTES');
  const page = await novoAssinante();
  const alertas = [];
  page.on('dialog', (dialog) => alertas.push(dialog.message()));
  await preenche(page, '#EDTASS_NOME', 'Loja Colada');
  await page.$eval('#EDTASS_CPFCNPJ', (edit) => {  // a paste: one input, no key-up
    edit.focus();
    edit.value = '11.222.333/0001-81';
    edit.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
    edit.blur();
  });
  await livre(page);
  assert.equal(await page.inputValue('#EDTASS_CPFCNPJ'), '11.222.333/0001-81');

  await page.click('#BTNBUSCARMUNICIPIO');
  await page.waitForFunction(() => document.activeElement.matches('#psqMunicipio_filter input'));  // shown
  await page.click('#ModalBuscaMunicipio button.close');
  await page.waitForSelector('#ModalBuscaMunicipio', { state: 'hidden' });

  await livre(page);
  await page.click('#BTNSALVAR');
  await page.waitForFunction(() => document.activeElement.id === 'EDTASS_CPFCNPJ');
  await livre(page);
  assert.equal(await page.$eval('#EDTASS_CPFCNPJ', (el) => el.validationMessage),
    'Digite um número inteiro, só com algarismos.');
  assert.equal(app.valor('SELECT COUNT(*) FROM ASSINANTES'), antes);

  await page.click('#BTNCANCELAR');
  await page.waitForSelector('[data-vs-pagina="Assinantes"]', { state: 'attached' });
  assert.deepEqual(alertas, []);
  await page.close();
});

await executaTestes(tests, { app, navegador: browser });
